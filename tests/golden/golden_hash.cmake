# Runs a seeded command and compares a SHA-256 of what it made with a constant, so
# that any change of behaviour is a conscious one. Called with -D:
#   COMMAND   the command line, as a ;-list
#   EXPECTED  the hash it must give
#   OUTPUT    "stdout" to hash the command's output, or a folder whose files are hashed in name order
#   NAME      what to call it in the failure line
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME}: the command failed (${rc}): ${err}")
endif()
if(OUTPUT STREQUAL "stdout")
  string(SHA256 actual "${out}")
else()
  file(GLOB files "${OUTPUT}/*")
  list(SORT files)
  if(NOT files)
    message(FATAL_ERROR "${NAME}: nothing was written to ${OUTPUT}")
  endif()
  set(all "")
  foreach(f IN LISTS files)
    file(SHA256 "${f}" h)
    string(APPEND all "${h}\n")
  endforeach()
  string(SHA256 actual "${all}")
endif()
if(NOT actual STREQUAL EXPECTED)
  message(FATAL_ERROR "${NAME}: behaviour changed: hash ${actual}, expected ${EXPECTED}. "
                      "If the change is meant, put the new hash in tests/golden/CMakeLists.txt and say why in the commit.")
endif()
