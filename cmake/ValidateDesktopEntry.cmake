# Installs the desktop component of a build folder under a scratch prefix and
# checks the installed entry with the desktop's own validator: a warning or an
# error fails, hints do not.
#   cmake -DBUILD_DIR=<folder> -DPREFIX=<scratch> -DENTRY=<path under prefix> -P ValidateDesktopEntry.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component desktop
  RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()
find_program(VALIDATOR desktop-file-validate REQUIRED)
execute_process(COMMAND "${VALIDATOR}" --no-hints "${PREFIX}/${ENTRY}"
  RESULT_VARIABLE valid OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT valid EQUAL 0 OR NOT report STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate refuses the installed entry:\n${report}")
endif()
