# The browser build, configured by scripts/web through emcmake: the game alone (no tools, tests or
# benchmarks), its libraries built for WebAssembly by scripts/web-libs, the header-only libraries
# from Debian's packages, and the page around it (web/).

set(TALLGRASS_WEB_LIBS_PREFIX "" CACHE PATH "the prefix scripts/web-libs printed")
if(NOT EXISTS "${TALLGRASS_WEB_LIBS_PREFIX}/TallgrassWebLibs.cmake")
  message(FATAL_ERROR "No web libraries at '${TALLGRASS_WEB_LIBS_PREFIX}': build with scripts/web")
endif()
include("${TALLGRASS_WEB_LIBS_PREFIX}/TallgrassWebLibs.cmake")

# Each header-only library through a folder of its own: /usr/include as a whole would bring the
# host's C library headers into the WebAssembly build.
set(_web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_web_headers}")
foreach(dir nlohmann glm CLI)
  if(NOT IS_DIRECTORY "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/deps installs it")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${_web_headers}/${dir}" SYMBOLIC)
endforeach()
add_library(tallgrass_web_headers INTERFACE)
target_include_directories(tallgrass_web_headers SYSTEM INTERFACE
  "${_web_headers}" /usr/include/stb "${PROJECT_SOURCE_DIR}/web/compat")

# stb's image reader and writer, which Debian ships compiled for the desktop only (its code, not
# ours: without our warnings).
add_library(tallgrass_web_stb STATIC "${PROJECT_SOURCE_DIR}/web/compat/stb_image.c")
target_include_directories(tallgrass_web_stb SYSTEM PRIVATE /usr/include/stb)
target_compile_options(tallgrass_web_stb PRIVATE -w)

set(TALLGRASS_WEB_LIBS
  web::SQLite3 web::SDL2 web::SDL2_mixer web::Bullet web::Freetype tallgrass_web_headers
  tallgrass_web_stb)

# C++ exceptions as on the desktop (Emscripten's default turns a throw into an abort). Without
# Emscripten's own SDL 1 headers, which would stand before ours.
add_compile_options(-fexceptions -sUSE_SDL=0)
add_link_options(-fexceptions -sUSE_SDL=0)
# The compiler accepts the coroutine header of its library (web/compat/coroutine), with a note.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# The components register themselves from static objects (see src/CMakeLists.txt).
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

set(TALLGRASS_WEB_OUTPUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "where the page is written")

# The page: tallgrass.js and .wasm from the link, the data packed into tallgrass.data with its
# loader, and the files of web/ beside them.
function(tallgrass_web_page target)
  set(out "${TALLGRASS_WEB_OUTPUT}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${out}" SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_tallgrass_menu_probe']"
    -sENVIRONMENT=web)

  # The data as the game reads it: /data/assets and /data/generated (see DataPaths; the page
  # passes --assets /data), and the fonts at the place the desktop reads them from. The desktop
  # MP4 stays behind: the browser plays the WebM.
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(data "${out}/tallgrass.data")
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/assets/*" "${TALLGRASS_GENERATED_DIR}/*")
  add_custom_command(
    OUTPUT "${data}" "${out}/tallgrass-data.js"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${out}"
    COMMAND python3 "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" "${data}"
            --preload "${PROJECT_SOURCE_DIR}/assets@/data/assets"
                      "${TALLGRASS_GENERATED_DIR}@/data/generated"
                      "${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
                      "${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
            --exclude "*.mp4" "*/icons/*"
            "--js-output=${out}/tallgrass-data.js"
    DEPENDS ${packed}
    COMMENT "Packing the game's data for the page"
    VERBATIM)

  file(GLOB _page CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*.*")
  set(copied)
  foreach(f ${_page})
    get_filename_component(name "${f}" NAME)
    add_custom_command(OUTPUT "${out}/${name}"
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${f}" "${out}/${name}"
      DEPENDS "${f}" VERBATIM)
    list(APPEND copied "${out}/${name}")
  endforeach()
  set(icon "${TALLGRASS_GENERATED_DIR}/icons/hicolor/512x512/apps/tallgrass.png")
  add_custom_command(OUTPUT "${out}/icon-512.png"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${icon}" "${out}/icon-512.png"
    DEPENDS "${icon}" VERBATIM)
  add_custom_target(${target}_page ALL
    DEPENDS "${data}" "${out}/tallgrass-data.js" ${copied} "${out}/icon-512.png")
endfunction()
