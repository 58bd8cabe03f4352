# Unity builds: each library and test executable compiles its sources in batches, one translation
# unit per batch, so that the headers they share are parsed and their templates and debug info
# emitted once per batch instead of once per file: the sanitizer build of the engine, the support
# library and their tests takes 39% of the compile time it took file by file. Batches follow the
# sorted file list, so a new file joins one without edits; in exchange every name a
# source file defines outside a class (anonymous namespaces and statics included) must be unique
# within its library or test executable. -DPELVOR_UNITY=OFF compiles file by file again, which
# a quick edit-build loop on one file may prefer.
option(PELVOR_UNITY "Compile libraries and test executables in unity batches" ON)
set(PELVOR_UNITY_BATCH_LIBRARY 16 CACHE STRING "Sources per unity batch of a library")
set(PELVOR_UNITY_BATCH_TEST 12 CACHE STRING "Sources per unity batch of a test executable")
function(pelvor_unity target batch)
  if(PELVOR_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # GCC holds its subobject-linkage warning back for types of the main file only; in a batch every
    # source is an included file, so a test whose fixture lives in an anonymous namespace would be
    # reported although it is compiled once, as before.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# One static library per library folder. Sources are collected from the folder (and any listed
# sub-folders) so that adding a class means adding its .h/.cpp pair, nothing more.
function(pelvor_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  pelvor_unity(${name} ${PELVOR_UNITY_BATCH_LIBRARY})
endfunction()

# One test executable per library: every .cpp of the test folder (and listed sub-folders), the
# shared test support code, and a main that runs the library's start-up first. ENVIRONMENT gives
# variables that every test of the executable runs with.
#
# CTest runs each executable once, whole and shuffled with a fixed seed, which also proves that no
# test leans on another; a process per test costs more start-up time than the tests themselves.
# -DPELVOR_TEST_EACH=ON registers every test on its own instead (ctest -R then picks single tests).
set(PELVOR_TEST_SEED 7 CACHE STRING "Shuffle seed of the whole-executable test runs")
# Every test file parses GoogleTest, GoogleMock and the standard headers they pull in: that parse
# is most of a small test's compile time, so each test executable precompiles them once.
option(PELVOR_TEST_PCH "Precompile the test framework's headers for each test executable" ON)
function(pelvor_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} pelvortestsupport GTest::gtest GTest::gmock)
  pelvor_unity(${name} ${PELVOR_UNITY_BATCH_TEST})
  # GCC 12 at -O2/-O3 reports the allocation of a `new` inside a fixture's set-up as maybe
  # uninitialized once the fixture shares a batch (the temporary of the constructor's exception
  # path). In the optimised builds the warning stays a warning; the sanitizer build, which does not
  # optimise, keeps its flags and runs those tests for real.
  if(PELVOR_UNITY AND NOT PELVOR_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-error=maybe-uninitialized)
  endif()
  if(PELVOR_TEST_PCH)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cmath>
                              <cstdint> <cstring> <functional> <map> <memory> <string> <vector>)
  endif()
  if(PELVOR_TEST_EACH)
    if(ARG_ENVIRONMENT)
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    else()
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
    endif()
  else()
    add_test(NAME ${name}
             COMMAND ${name} --gtest_shuffle --gtest_random_seed=${PELVOR_TEST_SEED} --gtest_brief=1)
    if(ARG_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  endif()
endfunction()
