# Runs one console script the way CI does: `slotgame --data-dir DIR script FILE`
# (with -DMODE=play: `play --script FILE`) on a data directory made fresh for
# the run and removed after it.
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
execute_process(COMMAND ${SLOTGAME} --data-dir ${DATA_DIR} ${mode_args} RESULT_VARIABLE result)
file(REMOVE_RECURSE ${DATA_DIR})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "slotgame ${mode_args} exited with ${result}")
endif()
