# Installs the build into a temporary prefix, checks the layout, moves the whole tree elsewhere
# and plays mission 1 with the moved game: it must find its data from its own place.
#   cmake -DBUILD_DIR=<build> -DWORK=<scratch folder> -DREADELF=<readelf> -DBUDGET_KB=<size>
#         -P install_relocated.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(prefix "${WORK}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(expected
  bin/tallgrass
  share/tallgrass/assets/scenes/Level1.json
  share/tallgrass/assets/config/input.json
  share/tallgrass/generated/Sound/RifleShot.ogg
  share/tallgrass/generated/Images/Splash.png
  share/applications/tallgrass.desktop
  share/man/man6/tallgrass.6.gz)
foreach(n 16 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${n}x${n}/apps/tallgrass.png)
endforeach()
foreach(f IN LISTS expected)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Stripped, and the whole game within its size budget.
if(READELF)
  execute_process(COMMAND "${READELF}" -S "${prefix}/bin/tallgrass" OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.symtab")
    message(FATAL_ERROR "bin/tallgrass is installed with its symbol table (not stripped)")
  endif()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false "${prefix}/*")
set(bytes 0)
foreach(f IN LISTS files)
  file(SIZE "${f}" s)
  math(EXPR bytes "${bytes} + ${s}")
endforeach()
math(EXPR kb "${bytes} / 1000")
message(STATUS "installed: ${kb} kB in ${prefix}")
if(kb GREATER BUDGET_KB)
  message(FATAL_ERROR "the installed game is ${kb} kB, over its budget of ${BUDGET_KB} kB")
endif()

# Moved: nothing may point back at the prefix it was installed to, or at the build.
set(moved "${WORK}/elsewhere/tallgrass")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
file(RENAME "${prefix}" "${moved}")
set(ENV{TALLGRASS_ASSETS} "")
execute_process(COMMAND "${moved}/bin/tallgrass" --headless --level 1 --autoplay --data-dir "${WORK}/data"
                WORKING_DIRECTORY "${WORK}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Level1: won \\(Kill 1 Deer\\)")
  message(FATAL_ERROR "the moved game did not win mission 1 (exit ${rc}):\n${out}\n${err}")
endif()
if(err MATCHES "not found in the assets")
  message(FATAL_ERROR "the moved game missed some of its files:\n${err}")
endif()
execute_process(COMMAND "${moved}/bin/tallgrass" --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^tallgrass [0-9.]+ \\(commit ([0-9a-f]+(-dirty)?|unknown)\\)")
  message(FATAL_ERROR "--version of the installed game: ${version}")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "the moved game won mission 1")
