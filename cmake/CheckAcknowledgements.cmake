# Checks that the acknowledgements name, with a licence, every library the
# shipped program links directly: the program and each of our own libraries it
# loads, read with readelf (DT_NEEDED). The C and C++ runtimes and the loader
# need no word; a library not in the table below fails until it is added here
# and to the acknowledgements.
#   cmake -DPROGRAM=<executable> -DOWN_LIBRARIES=<folder of our libraries>
#         -DACKNOWLEDGEMENTS=<html> -P CheckAcknowledgements.cmake
cmake_minimum_required(VERSION 3.20)

# A library's file name (a regular expression) and the name the acknowledgements give it.
set(acknowledged
  "^libQt6[A-Za-z]+\\.so=Qt"
  "^lib(avcodec|avformat|avutil|swscale|swresample|avfilter)\\.so=FFmpeg"
  "^libvips(-cpp)?\\.so=libvips"
  "^libraw(_r)?\\.so=LibRaw"
  "^libjpeg\\.so=libjpeg-turbo"
  "^libicu[a-z0-9]+\\.so=ICU"
  "^libsecret-1\\.so=libsecret"
  "^libsystemd\\.so=libsystemd"
  "^libzip\\.so=libzip"
  "^libphonenumber\\.so=libphonenumber"
  "^libpoppler(-qt6)?\\.so=Poppler"
  "^libcanberra\\.so=libcanberra"
  "^libasound\\.so=alsa-lib"
  "^lib(glib|gobject|gio|gmodule)-2\\.0\\.so=GLib")
set(system_libraries "^(libc|libm|libstdc\\+\\+|libgcc_s|ld-linux[-a-z0-9_]*)\\.so")

find_program(READELF readelf REQUIRED)
file(GLOB_RECURSE own_files "${OWN_LIBRARIES}/lib*.so")
set(own_names)
foreach(file IN LISTS own_files)
  get_filename_component(name "${file}" NAME)
  list(APPEND own_names "${name}")
  set(own_path_${name} "${file}")
endforeach()

set(pending "${PROGRAM}")
set(read)
set(needed_outside)
while(pending)
  list(POP_FRONT pending binary)
  list(APPEND read "${binary}")
  execute_process(COMMAND "${READELF}" -d "${binary}" RESULT_VARIABLE status OUTPUT_VARIABLE dynamic ERROR_VARIABLE problem)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${binary}: ${problem}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${dynamic}")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" library "${entry}")
    if(library IN_LIST own_names)
      if(NOT own_path_${library} IN_LIST read AND NOT own_path_${library} IN_LIST pending)
        list(APPEND pending "${own_path_${library}}")
      endif()
    elseif(NOT library MATCHES "${system_libraries}")
      list(APPEND needed_outside "${library}")
    endif()
  endforeach()
endwhile()
list(REMOVE_DUPLICATES needed_outside)

file(READ "${ACKNOWLEDGEMENTS}" html)
set(missing)
foreach(library IN LISTS needed_outside)
  set(named "")
  foreach(row IN LISTS acknowledged)
    string(FIND "${row}" "=" separator)
    string(SUBSTRING "${row}" 0 ${separator} pattern)
    math(EXPR separator "${separator} + 1")
    string(SUBSTRING "${row}" ${separator} -1 name)
    if(library MATCHES "${pattern}")
      set(named "${name}")
      break()
    endif()
  endforeach()
  if(named STREQUAL "")
    list(APPEND missing "${library} (not in the table of this check: add it here and to the acknowledgements)")
    continue()
  endif()
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" quoted "${named}")
  if(NOT html MATCHES "<b>${quoted}</b> \\([^)<]+\\)")
    list(APPEND missing "${library} (no <b>${named}</b> followed by its licence in brackets)")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " listed)
  message(FATAL_ERROR "The acknowledgements leave out libraries the program links:\n  ${listed}")
endif()
list(JOIN needed_outside ", " linked)
message(STATUS "Acknowledged: ${linked}")
