# Runs one console script the way CI does: `slotgame --data-dir DIR script FILE`
# on a data directory made fresh for the run and removed after it.
# cmake -DSLOTGAME=... -DSCRIPT=... -DDATA_DIR=... -P RunScriptTest.cmake
foreach(var SLOTGAME SCRIPT DATA_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScriptTest: ${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(COMMAND ${SLOTGAME} --data-dir ${DATA_DIR} script ${SCRIPT} RESULT_VARIABLE result)
file(REMOVE_RECURSE ${DATA_DIR})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "slotgame script ${SCRIPT} exited with ${result}")
endif()
