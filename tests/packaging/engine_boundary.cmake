# The engine cannot see the game: a file compiled with the engine's include path finds an engine
# header ("core/Log.h") but not a game header ("hunt/FPS.h"). The first probe keeps the others
# from passing for the wrong reason (a broken compiler command).
#   cmake -DCXX=... -DINCLUDES="dir;dir" -DWORK=dir -P engine_boundary.cmake
file(MAKE_DIRECTORY "${WORK}")
set(args -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND args "-I${dir}")
endforeach()

function(probe name header expect_ok)
  set(source "${WORK}/${name}.cpp")
  file(WRITE "${source}" "#include \"${header}\"\nint main() { return 0; }\n")
  execute_process(COMMAND "${CXX}" ${args} "${source}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "an engine file cannot include ${header} with the engine's include path:\n${err}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "an engine file can include the game's ${header}: the engine's include path reaches the game")
  endif()
endfunction()

probe(engine_header "core/Log.h" TRUE)
probe(game_header "hunt/FPS.h" FALSE)
probe(game_state "state/GameConstants.h" FALSE)
