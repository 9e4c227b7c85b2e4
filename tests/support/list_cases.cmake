# Lists the cases of a test program after it is built and writes them as CTest
# tests, one process a case, and their names into the variable VARIABLE, for
# the properties that tintorel_discover_tests (discover_tests.cmake) sets on
# them:
#   cmake -D EXECUTABLE=... -D CTEST_FILE=... -D VARIABLE=... [-D PREFIX=...]
#         -D TIMEOUT=seconds -P list_cases.cmake

execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
  TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# Suites start at the line's beginning and end in "."; their cases follow,
# indented; a comment ("# GetParam() = ...") may follow either.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(names "")
set(disabled "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line STREQUAL "")
    continue()
  elseif(line MATCHES "^  +(.+)$")
    string(STRIP "${CMAKE_MATCH_1}" case)
    set(name "${suite}.${case}")
    string(APPEND script
      "add_test([==[${PREFIX}${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${name}]==] --gtest_also_run_disabled_tests)\n")
    string(APPEND names " [==[${PREFIX}${name}]==]")
    if(name MATCHES "(^|\\.|/)DISABLED_")
      string(APPEND disabled " [==[${PREFIX}${name}]==]")
    endif()
  elseif(line MATCHES "^(.+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(names STREQUAL "")
  message(FATAL_ERROR "${EXECUTABLE} lists no test case")
endif()
string(APPEND script "set(${VARIABLE}${names})\n")
if(NOT disabled STREQUAL "")
  string(APPEND script "set_tests_properties(${disabled} PROPERTIES DISABLED TRUE)\n")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
