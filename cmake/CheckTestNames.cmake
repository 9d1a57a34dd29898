# Fails when a test's name shows the bytes of its parameter: those differ from
# build to build (pointers), so `ctest -R` cannot select the test. A case type
# gets a PrintTo (and the suite a name generator) to fix it.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} -N
  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BINARY_DIR}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*-byte object" unstable "${listing}")
if(unstable)
  list(JOIN unstable "\n" text)
  message(FATAL_ERROR "Test names that show the bytes of their parameter:\n${text}")
endif()
