# cmake -DAPP=slotgame -DSCRIPT=file -DDATA=dir -P RunScript.cmake: runs the
# script on an empty data directory and fails unless it exits 0 having
# passed every expect line.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${APP} --data-dir ${DATA} script ${SCRIPT} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0 OR NOT out MATCHES " 0 failed")
  message(FATAL_ERROR "${SCRIPT}: exit ${rc}")
endif()
