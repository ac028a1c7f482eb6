# Run by CTest (see gtest_batches.cmake): lists a program's test suites once after each build
# of it and adds one test per suite.
set(program "${MORVANE_BATCH_PROGRAM}")
if(NOT EXISTS "${MORVANE_BATCH_EXE}")
  add_test("${program} (not built)" "${MORVANE_BATCH_EXE}")
  return()
endif()
if(NOT EXISTS "${MORVANE_BATCH_TESTS_FILE}" OR "${MORVANE_BATCH_EXE}" IS_NEWER_THAN "${MORVANE_BATCH_TESTS_FILE}")
  execute_process(
    COMMAND ${MORVANE_BATCH_EXECUTOR} "${MORVANE_BATCH_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${MORVANE_BATCH_WORKING_DIR}"
    TIMEOUT ${MORVANE_BATCH_LISTING_TIMEOUT}
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    # Said as a failing test, and listed again at the next run.
    file(REMOVE "${MORVANE_BATCH_TESTS_FILE}")
    string(REPLACE "\n" " | " said "${listing}${listing_errors}")
    add_test("${program} (its tests could not be listed)" "${CMAKE_COMMAND}" -E echo
             "listing the tests of ${MORVANE_BATCH_EXE} ended with ${listed}: ${said}")
    set_tests_properties("${program} (its tests could not be listed)" PROPERTIES
                         PASS_REGULAR_EXPRESSION "^$")
    return()
  endif()
  # A suite's line ends with '.', a case's line is indented; comments (a parameter's value)
  # follow '#'.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\r" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  set(suite)
  foreach(line IN LISTS lines)
    if(line MATCHES "^  +([^ #]+)")
      if(suite)
        math(EXPR "cases_${suite_id}" "${cases_${suite_id}} + 1")
      endif()
    elseif(line MATCHES "^([A-Za-z0-9_/]+)\\.( *#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(MAKE_C_IDENTIFIER "${suite}" suite_id)
      list(APPEND suites "${suite}")
      set("cases_${suite_id}" 0)
    endif()
  endforeach()
  set(script "")
  foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" suite_id)
    math(EXPR limit "${MORVANE_BATCH_CASE_TIMEOUT} * ${cases_${suite_id}}")
    set(command "")
    foreach(word IN LISTS MORVANE_BATCH_EXECUTOR)
      string(APPEND command " [==[${word}]==]")
    endforeach()
    string(APPEND script
      "add_test([==[${suite}]==]${command} [==[${MORVANE_BATCH_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${MORVANE_BATCH_WORKING_DIR}]==]"
      " TIMEOUT ${limit} ${MORVANE_BATCH_PROPERTIES})\n")
  endforeach()
  if(script STREQUAL "")
    set(script "add_test([==[${program} (no tests listed)]==] [==[${CMAKE_COMMAND}]==] -E false)\n")
  endif()
  file(WRITE "${MORVANE_BATCH_TESTS_FILE}" "${script}")
endif()
include("${MORVANE_BATCH_TESTS_FILE}")
