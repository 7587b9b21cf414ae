# A source tree without .git (a release tarball) is built as commit "unknown".
#   cmake -DSCRIPT=cmake/BuildCommit.cmake -DWORK=<empty folder> -P version_without_git.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tree")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK}/tree -DOUT=${WORK}/BuildCommit.cpp
                        -P "${SCRIPT}" RESULT_VARIABLE rc)
file(READ "${WORK}/BuildCommit.cpp" text)
file(REMOVE_RECURSE "${WORK}")
if(NOT rc EQUAL 0 OR NOT text MATCHES "return \"unknown\";")
  message(FATAL_ERROR "expected commit \"unknown\" outside git (rc ${rc}):\n${text}")
endif()
