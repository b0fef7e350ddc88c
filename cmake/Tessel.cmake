# Helpers shared by every folder of the project.

# Adds every direct sub-folder that has a CMakeLists.txt, in name order, so that a new subsystem
# or platform area only needs its own folder.
function(tessel_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tessel_library(<name> [SHARED] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A library of one subsystem or platform area: static, or with SHARED a shared object in the
# program folder, of which every program and every library it loads share the one copy (the
# platform layer and the common library). Code includes headers relative to Impl/
# ("Platform/kernel/Kernel.h", "Common/...", "Tessel/core/...").
function(tessel_library name)
  cmake_parse_arguments(A "SHARED" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(kind STATIC)
  if(A_SHARED)
    set(kind SHARED)
  endif()
  add_library(${name} ${kind} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/Impl)
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# Sets `out` to whether a test program of these sources is wanted: always without
# TESSEL_TEST_SUITES, else when one of the suites its sources define matches it.
function(tessel_test_wanted out)
  set(${out} TRUE PARENT_SCOPE)
  if(NOT TESSEL_TEST_SUITES)
    return()
  endif()
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${path})
      continue()
    endif()
    file(STRINGS ${path} lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\( *[A-Za-z0-9_]+")
    foreach(line ${lines})
      string(REGEX REPLACE "^[A-Z_]+\\( *([A-Za-z0-9_]+).*" "\\1" suite "${line}")
      if(suite MATCHES "${TESSEL_TEST_SUITES}")
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# tessel_test(<name> [SERIAL] [TIMEOUT <s>] [COST <n>] SOURCES ... [DEPS ...])
# A GoogleTest program with the project's test main; every test case becomes a CTest test named
# Suite.Case, so `ctest -R '^Suite'` selects a suite. SERIAL runs its cases alone: for tests whose
# protocol clock a pump moves on while real peers answer, which a loaded machine can outrun.
# TIMEOUT gives its cases more than the 300 s each may take by default. COST makes CTest start its
# cases before the others (a long program started last holds back the serial tests behind it).
#
# With TESSEL_TEST_SUITES (a regular expression) set, a program none of whose suites it matches is
# left out of the default build and out of CTest: a build for a few suites (the thread sanitizer's)
# builds only their programs.
function(tessel_test name)
  cmake_parse_arguments(A "SERIAL" "TIMEOUT;COST" "SOURCES;DEPS" ${ARGN})
  tessel_test_wanted(wanted ${A_SOURCES})
  if(NOT wanted)
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
    target_link_libraries(${name} PRIVATE tessel_test_support ${A_DEPS})
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE tessel_test_support ${A_DEPS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${rel})
  set(serial FALSE)
  if(A_SERIAL)
    set(serial TRUE)
  endif()
  set(timeout 300)
  if(A_TIMEOUT)
    set(timeout ${A_TIMEOUT})
  endif()
  set(cost 0)
  if(A_COST)
    set(cost ${A_COST})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${timeout} RUN_SERIAL ${serial} COST ${cost})
endfunction()

# tessel_test_program(<name> SOURCES ... [DEPS ...])
# A helper program that tests start (a second process, a stub of a companion program); it is
# built beside the test programs of its folder.
function(tessel_test_program name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${rel})
endfunction()

# Writes every target below the folders `dirs` (a list) with the targets it links, a line
# "name: dep;dep;...", for the layering test (scripts/check-layering).
function(tessel_write_link_graph dirs output)
  set(lines "")
  set(pending ${dirs})
  while(pending)
    list(POP_FRONT pending current)
    get_property(subdirs DIRECTORY ${current} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
    get_property(targets DIRECTORY ${current} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      set(deps "")
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(value ${target} ${property})
        if(value)
          list(APPEND deps ${value})
        endif()
      endforeach()
      list(TRANSFORM deps REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
      list(REMOVE_DUPLICATES deps)
      string(APPEND lines "${target}: ${deps}\n")
    endforeach()
  endwhile()
  file(WRITE ${output} "${lines}")
endfunction()
