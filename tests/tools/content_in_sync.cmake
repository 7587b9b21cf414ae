# Runs the content scripts that write from the table of missions, the weapon table and the plant recipes into WORK
# and fails, naming each file, where a committed file differs from what they write.
#   cmake -DPYTHON=python3 -DSOURCE=<repository> -DWORK=<scratch folder> -P content_in_sync.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(script rifles.py missions.py menu_scenes.py nature_prefabs.py)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env CONTENT_OUT=${WORK}
                          "${PYTHON}" "${SOURCE}/tools/content/${script}"
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tools/content/${script} failed (${rc})")
  endif()
endforeach()
file(GLOB_RECURSE files RELATIVE "${WORK}" "${WORK}/*")
set(stale "")
foreach(f IN LISTS files)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${f}" "${SOURCE}/${f}"
                  RESULT_VARIABLE differs)
  if(differs)
    string(APPEND stale "\n  ${f}")
  endif()
endforeach()
# A mission taken out of the table leaves no scene behind.
file(GLOB scenes RELATIVE "${SOURCE}" "${SOURCE}/assets/scenes/Level*.json")
foreach(f IN LISTS scenes)
  if(NOT EXISTS "${WORK}/${f}")
    string(APPEND stale "\n  ${f} (no mission of the table writes it: remove it)")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "not what the content scripts write (run them and commit the result):${stale}")
endif()
list(LENGTH files n)
file(REMOVE_RECURSE "${WORK}")
message(STATUS "${n} files as the content scripts write them")
