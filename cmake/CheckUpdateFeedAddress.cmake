# The update feed is only read over https, so a build naming any other
# address would offer a check for updates that can never work: it is refused
# when the build is configured. Included after VELLORA_UPDATE_FEED_URL is set;
# runs alone too: cmake -DVELLORA_UPDATE_FEED_URL=<address> -P CheckUpdateFeedAddress.cmake
string(TOLOWER "${VELLORA_UPDATE_FEED_URL}" vellora_feed_lowered)
if(NOT VELLORA_UPDATE_FEED_URL STREQUAL "" AND NOT vellora_feed_lowered MATCHES "^https://[^/?#]+")
  message(FATAL_ERROR "VELLORA_UPDATE_FEED_URL \"${VELLORA_UPDATE_FEED_URL}\" is not an https address with a host. "
    "Updates are only read over https, so this build could never check for them: give an https address "
    "(such as https://www.example.com/vellora/appcast.xml) or leave it empty for a build without update checks.")
endif()
