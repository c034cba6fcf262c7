# One way to declare every library, executable and test of the project.
#
#   vellora_library(NAME <target> DIRS <folders...> [LINKS <targets...>] [PRIVATE_LINKS <targets...>] [EXCLUDE <files...>])
#   vellora_executable(NAME <target> [DIRS <folders...>] [SOURCES <files...>] [LINKS <targets...>])
#   vellora_test(NAME <target> DIRS <folders...> [LINKS <targets...>] [WIDGETS])
#
# Sources are the .cpp/.h/.qrc files found directly in the given folders (in
# the folder and all below it for a folder written "<folder>/..."), so a new
# file needs no edit here. EXCLUDE drops single files (paths as under DIRS).
# Libraries are shared: a singleton (the default notification centre, the
# user-defaults suites) must exist once per process; `cmake --install` puts
# them under <prefix>/lib/vellora, where the installed program finds them.
# Tests get a main that starts a Qt application (QApplication on the
# offscreen platform with WIDGETS, else QCoreApplication).

include(GNUInstallDirs)
set(VELLORA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/vellora)

set(VELLORA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)

function(_vellora_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    if(dir MATCHES "^(.*)/\\.\\.\\.$")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${CMAKE_MATCH_1}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/${CMAKE_MATCH_1}/*.h"
        "${CMAKE_CURRENT_SOURCE_DIR}/${CMAKE_MATCH_1}/*.qrc")
    else()
      file(GLOB found CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h"
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc")
    endif()
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(vellora_configure_target target)
  target_compile_options(${target} PRIVATE ${VELLORA_WARNINGS})
  if(VELLORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_FOREACH)
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Compiled together, each file counts as a header included by the unity
    # file, and a test's file-local fixture would be taken for a header's.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(VELLORA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(VELLORA_FUZZ)
    # Coverage for the fuzzer in every library it reaches.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

function(vellora_library)
  cmake_parse_arguments(ARG "" "NAME" "DIRS;LINKS;PRIVATE_LINKS;EXCLUDE" ${ARGN})
  _vellora_sources(all ${ARG_DIRS})
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM all "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  set(sources ${all})
  list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
  if(NOT sources)
    # Nothing compiled yet: the target only carries its include path and links.
    add_library(${ARG_NAME} INTERFACE ${all})
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${ARG_NAME} SHARED ${all})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  vellora_configure_target(${ARG_NAME})
  set_target_properties(${ARG_NAME} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${ARG_NAME} LIBRARY DESTINATION ${VELLORA_INSTALL_LIBDIR})
endfunction()

function(vellora_executable)
  cmake_parse_arguments(ARG "" "NAME" "DIRS;LINKS;SOURCES" ${ARGN})
  _vellora_sources(sources ${ARG_DIRS})
  list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  add_executable(${ARG_NAME} ${sources} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LINKS})
  vellora_configure_target(${ARG_NAME})
endfunction()

function(vellora_test)
  if(NOT VELLORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "WIDGETS" "NAME" "DIRS;LINKS" ${ARGN})
  _vellora_sources(sources ${ARG_DIRS})
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  if(ARG_WIDGETS)
    target_link_libraries(${ARG_NAME} PRIVATE VelloraTestMainWidgets)
  else()
    target_link_libraries(${ARG_NAME} PRIVATE VelloraTestMain)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  vellora_configure_target(${ARG_NAME})
  set(own_process_filter "*")
  if(VELLORA_TEST_SHARDS GREATER 0)
    # A share of the executable's tests per process: starting and leak-checking
    # a sanitized process costs more than most single tests. Tests named
    # "...OwnProcess" read what a process sets up once (a shared list, the
    # settings as first read) and still get a process each.
    # Shares of the larger executables start first, so none is left running alone at the end.
    # Each share has a session bus of its own: shares run side by side, and
    # two tests that own one bus name must never meet on a bus.
    list(LENGTH sources source_count)
    math(EXPR last_shard "${VELLORA_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last_shard})
      add_test(NAME ${ARG_NAME}.shard${shard} COMMAND dbus-run-session -- $<TARGET_FILE:${ARG_NAME}> --gtest_filter=-*OwnProcess*)
      set_tests_properties(${ARG_NAME}.shard${shard} PROPERTIES COST ${source_count}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${VELLORA_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}"
        ENVIRONMENT_MODIFICATION "VELLORA_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}")
    endforeach()
    set(own_process_filter "*OwnProcess*")
  endif()
  gtest_discover_tests(${ARG_NAME}
    TEST_FILTER ${own_process_filter}
    DISCOVERY_MODE PRE_TEST
    # One value per property: the discovered tests lose a list's separators.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "VELLORA_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}")
endfunction()
