# morvane_discover_batches(target CASE_TIMEOUT seconds LISTING_TIMEOUT seconds
#                          [PROPERTIES name value...])
# CTest runs the program's tests one test suite (fixture) per process: one start of the
# program, and of the Wine that runs it, for all the cases of a suite, where a start per case
# costs more than most cases do. A suite's cases still run in their own order in a program
# of their own, apart from the other suites'; programs whose cases need a fresh process each
# keep gtest_discover_tests. The suites are listed from the program when CTest runs, after
# each build of it; a test is named after its suite, and its time limit is CASE_TIMEOUT for
# each case of the suite.
function(morvane_discover_batches target)
  cmake_parse_arguments(ARG "" "CASE_TIMEOUT;LISTING_TIMEOUT" "PROPERTIES" ${ARGN})
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches_include.cmake")
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches.cmake")
  get_property(executor TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  if(NOT executor)
    set(executor ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(MORVANE_BATCH_PROGRAM [==[${target}]==])
set(MORVANE_BATCH_EXE [==[$<TARGET_FILE:${target}>]==])
set(MORVANE_BATCH_EXECUTOR [==[${executor}]==])
set(MORVANE_BATCH_TESTS_FILE [==[${tests_file}]==])
set(MORVANE_BATCH_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(MORVANE_BATCH_CASE_TIMEOUT [==[${ARG_CASE_TIMEOUT}]==])
set(MORVANE_BATCH_LISTING_TIMEOUT [==[${ARG_LISTING_TIMEOUT}]==])
set(MORVANE_BATCH_PROPERTIES [==[${ARG_PROPERTIES}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/gtest_batches_list.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
