# tintorel_discover_tests: the cases of a built test program as CTest tests.
# Cases skip only by TINTOREL_SKIPPED_LINE, which the includer defines.
set(TINTOREL_LIST_CASES ${CMAKE_CURRENT_LIST_DIR}/list_cases.cmake)

# The cases of a built test program, found after every build of it, as CTest
# tests with these properties:
#   tintorel_discover_tests(target [PREFIX p] [LABELS label...] [ENVIRONMENT var=value...]
#                           [LOCK resource] [TIMEOUT seconds] [SERIAL])
# Unlike GoogleTest's own discovery, which passes its properties as one flat
# list (a second label became a property of its own) and always adds a skip
# rule of its own (any "[  SKIPPED ]" in the output, which also passed a case
# whose suite set-up had failed), this keeps lists whole and TINTOREL_SKIPPED_LINE
# as the one skip rule. The cases run in the English of the C locale, whatever
# the machine's desktop language; tests of other languages choose their own.
function(tintorel_discover_tests target)
  cmake_parse_arguments(D "SERIAL" "PREFIX;LOCK;TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  set(variable tintorel_cases_${target})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXECUTABLE=$<TARGET_FILE:${target}> -D CTEST_FILE=${ctest_file}
            -D VARIABLE=${variable} -D PREFIX=${D_PREFIX} -D TIMEOUT=60 -P ${TINTOREL_LIST_CASES}
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  set(properties "WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]")
  string(APPEND properties " SKIP_REGULAR_EXPRESSION [==[${TINTOREL_SKIPPED_LINE}]==]")
  list(PREPEND D_ENVIRONMENT LC_ALL=C)
  string(APPEND properties " ENVIRONMENT [==[${D_ENVIRONMENT}]==]")
  if(D_LABELS)
    string(APPEND properties " LABELS [==[${D_LABELS}]==]")
  endif()
  if(D_LOCK)
    string(APPEND properties " RESOURCE_LOCK [==[${D_LOCK}]==]")
  endif()
  if(D_TIMEOUT)
    string(APPEND properties " TIMEOUT ${D_TIMEOUT}")
  endif()
  if(D_SERIAL)
    string(APPEND properties " RUN_SERIAL TRUE")
  endif()
  file(WRITE ${include_file}
"if(EXISTS [==[${ctest_file}]==])
  include([==[${ctest_file}]==])
  set_tests_properties(\${${variable}} PROPERTIES ${properties})
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
