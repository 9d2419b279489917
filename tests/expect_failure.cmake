# cmake -DEXPECTED=<regex> -P expect_failure.cmake -- <command...>
# Passes when the command exits with a non-zero status and writes exactly one
# line to standard error, matching EXPECTED. The game's notes (saves, skin
# texts) stay off the console, so the line is all a player sees.
include(${CMAKE_CURRENT_LIST_DIR}/command_after_dashes.cmake)

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("status: ${status}\nstdout:\n${out}\nstderr:\n${err}")
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
if(status STREQUAL "0")
  message(FATAL_ERROR "expected a failure, the command exited 0")
elseif(NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "expected a failure with a status, got: ${status}")
elseif(NOT lines EQUAL 1)
  message(FATAL_ERROR "expected one line on standard error, got ${lines}")
elseif(NOT err MATCHES "${EXPECTED}")
  message(FATAL_ERROR "standard error does not match: ${EXPECTED}")
endif()
