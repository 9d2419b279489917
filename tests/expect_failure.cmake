# cmake -DEXPECTED=<regex> -P expect_failure.cmake -- <command...>
# Passes when the command exits with a non-zero status and writes exactly one
# line to standard error, matching EXPECTED. The lines a machine logs as it
# saves the progress ("Saving game1: ...", docs/saved-state.md) and the texts
# its skin reaches ("Skin text: ...", docs/skins.md) are not counted: a run
# that reached the machine writes them before it fails.
include(${CMAKE_CURRENT_LIST_DIR}/command_after_dashes.cmake)

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("status: ${status}\nstdout:\n${out}\nstderr:\n${err}")
# One pass leaves every other line of a run of them.
set(before_pass "")
while(NOT err STREQUAL before_pass)
  set(before_pass "${err}")
  string(REGEX REPLACE "(^|\n)Saving [^:\n]+: balance -?[0-9]+, lv -?[0-9]+, exp -?[0-9]+, expNext -?[0-9]+\n" "\\1"
         err "${err}")
  string(REGEX REPLACE "(^|\n)Skin text: [^\n]*\n" "\\1" err "${err}")
endwhile()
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
