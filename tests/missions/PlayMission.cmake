# Plays one mission headless with the automatic player at each of the given seeds, each from a
# fresh data folder, and fails unless every run prints the expected result line.
#   cmake -DGAME=<tallgrass> -DLEVEL=N -DRIFLE=R -DSEEDS="1;2;3" -DEXPECT=<regex> -DWORK=<dir> -P PlayMission.cmake
# With -DLEVEL=campaign it plays the whole game through the menus instead and reads the
# campaign's closing line.
foreach(seed IN LISTS SEEDS)
  set(data "${WORK}/seed${seed}")
  file(REMOVE_RECURSE "${data}")
  file(MAKE_DIRECTORY "${data}")
  if(LEVEL STREQUAL "campaign")
    set(args --autoplay --campaign)
    set(pattern "campaign: [^\n]*")
  else()
    set(args --level ${LEVEL} --rifle ${RIFLE} --autoplay)
    set(pattern "Level${LEVEL}: [^\n]*")
  endif()
  execute_process(
    COMMAND "${GAME}" --headless ${args} --seed ${seed} --data-dir "${data}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code TIMEOUT 240)
  string(REGEX MATCH "${pattern}" line "${out}")
  if(NOT code EQUAL 0 OR NOT line MATCHES "${EXPECT}")
    message(FATAL_ERROR "mission ${LEVEL}, ${RIFLE}, seed ${seed}: exit ${code}, \"${line}\", expected \"${EXPECT}\"\n${err}")
  endif()
  message(STATUS "seed ${seed}: ${line}")
  file(REMOVE_RECURSE "${data}")
endforeach()
