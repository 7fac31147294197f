# Runs one console script the way CI does: `slotgame --data-dir DIR script FILE`
# (with -DMODE=play: `play --script FILE`) on a data directory made fresh for
# the run and removed after it. With -DRUNS=N the script runs N times on that
# directory, each run finding what the ones before it saved.
# cmake -DSLOTGAME=... -DSCRIPT=... -DDATA_DIR=... [-DMODE=play] [-DRUNS=N] -P RunScriptTest.cmake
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
if(NOT DEFINED RUNS)
  set(RUNS 1)
endif()
foreach(run RANGE 1 ${RUNS})
  execute_process(COMMAND ${SLOTGAME} --data-dir ${DATA_DIR} ${mode_args} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE ${DATA_DIR})
    message(FATAL_ERROR "slotgame ${mode_args} exited with ${result} (run ${run} of ${RUNS})")
  endif()
endforeach()
file(REMOVE_RECURSE ${DATA_DIR})
