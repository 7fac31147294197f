# Runs one console script the way CI does: `slotgame --data-dir DIR script FILE`
# (with -DMODE=play: `play --script FILE`) on a data directory made fresh for
# the script and removed after it.
# cmake -DSLOTGAME=... -DSCRIPT=... -DDATA_DIR=... [-DMODE=play] -P RunScriptTest.cmake
foreach(var SLOTGAME SCRIPT DATA_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScriptTest: ${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
if(MODE STREQUAL "play")
  set(mode_args play --script ${SCRIPT})
else()
  set(mode_args script ${SCRIPT})
endif()
# A "# runs: N" line runs the script N times on the same data directory,
# each run told its number in SLOTGAME_SCRIPT_RUN (1, 2, ...).
set(runs 1)
file(STRINGS ${SCRIPT} runs_line REGEX "^# runs: [0-9]+$" LIMIT_COUNT 1)
if(runs_line)
  string(REGEX REPLACE "^# runs: ([0-9]+)$" "\\1" runs "${runs_line}")
endif()
foreach(run RANGE 1 ${runs})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SLOTGAME_SCRIPT_RUN=${run} ${SLOTGAME} --data-dir ${DATA_DIR}
                          ${mode_args} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE ${DATA_DIR})
    message(FATAL_ERROR "slotgame ${mode_args} (run ${run} of ${runs}) exited with ${result}")
  endif()
endforeach()
file(REMOVE_RECURSE ${DATA_DIR})
