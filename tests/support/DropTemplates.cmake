# Drops the test server's template databases (the first case of the run makes them again).
if(NOT "$ENV{QUEL_TEST_BACKEND}" STREQUAL "server")
  return()
endif()
if("$ENV{QUEL_TEST_PG}" STREQUAL "")
  message(FATAL_ERROR "QUEL_TEST_BACKEND=server needs QUEL_TEST_PG, the test server's URI")
endif()
execute_process(COMMAND psql -X -q -v ON_ERROR_STOP=1 -f ${SCRIPT} "$ENV{QUEL_TEST_PG}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Could not drop the test server's templates")
endif()
