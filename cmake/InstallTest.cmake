# Installs the build to WORK_DIR/prefix and runs the installed main job there.
# cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallTest.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/data)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
execute_process(COMMAND ${WORK_DIR}/prefix/bin/slotgame --data-dir ${WORK_DIR}/data script
                        ${WORK_DIR}/prefix/share/slotgame/scripts/smoke.txt
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT result EQUAL 0 OR NOT out MATCHES "[1-9][0-9]* passed, 0 failed")
  message(FATAL_ERROR "the installed slotgame failed: ${result}")
endif()
# The program alone, without its assets beside it, says so and stops.
file(COPY ${WORK_DIR}/prefix/bin/slotgame DESTINATION ${WORK_DIR}/alone)
execute_process(COMMAND ${WORK_DIR}/alone/slotgame --data-dir ${WORK_DIR}/data script
                        ${WORK_DIR}/prefix/share/slotgame/scripts/smoke.txt
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 3 OR NOT err MATCHES "cannot find the built-in assets")
  message(FATAL_ERROR "a lone slotgame answered ${result}: ${err}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
