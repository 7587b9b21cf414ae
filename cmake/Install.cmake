# What `cmake --install` lays out under any prefix, and the Debian package made from the same
# rules (cpack, see the "package" presets and scripts/package):
#
#   bin/tallgrass                                  the game, stripped
#   share/tallgrass/assets/                        scenes, prefabs, config (assets/, JSON packed)
#   share/tallgrass/generated/                     sounds, images, movies: made by tools/
#   share/applications/tallgrass.desktop           the desktop menu's entry
#   share/icons/hicolor/<N>x<N>/apps/tallgrass.png the icon, 16 to 512 pixels (tools/gen_icons)
#   share/man/man6/tallgrass.6.gz                  the manual page (docs/tallgrass.6)
#
# The folder names are fixed, not taken from GNUInstallDirs: the game finds its data as
# ../share/tallgrass from its own folder (src/engine/app/DataPaths.h), whatever the prefix.

install(TARGETS tallgrass RUNTIME DESTINATION bin)
# Stripped at install time (the build tree keeps its symbols). The manifest lists the path
# under the prefix; DESTDIR (CPack's staging folder) goes in front of it.
if(CMAKE_STRIP)
  install(CODE "
    foreach(f IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      if(f MATCHES \"/bin/tallgrass$\")
        string(FIND \"\${f}\" \"\$ENV{DESTDIR}\" at)
        if(NOT at EQUAL 0)
          set(f \"\$ENV{DESTDIR}\${f}\")
        endif()
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all \"\${f}\" RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
          message(FATAL_ERROR \"cannot strip \${f}\")
        endif()
      endif()
    endforeach()")
endif()

# The assets as installed: the same files, JSON without indentation (tools/pack_assets.cpp).
add_executable(tallgrass_pack_assets "${PROJECT_SOURCE_DIR}/tools/pack_assets.cpp")
target_link_libraries(tallgrass_pack_assets PRIVATE nlohmann_json::nlohmann_json)
file(GLOB_RECURSE _assets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
set(_packed "${CMAKE_BINARY_DIR}/packed-assets")
add_custom_command(OUTPUT "${_packed}.stamp"
  COMMAND tallgrass_pack_assets "${PROJECT_SOURCE_DIR}/assets" "${_packed}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${_packed}.stamp"
  DEPENDS tallgrass_pack_assets ${_assets}
  COMMENT "Packing the assets for installing" VERBATIM)
add_custom_target(tallgrass_packed_assets ALL DEPENDS "${_packed}.stamp")
install(DIRECTORY "${_packed}/" DESTINATION share/tallgrass/assets)
# The movie's WebM is the browser's (docs/web.md); the desktop plays the MP4.
install(DIRECTORY "${TALLGRASS_GENERATED_DIR}/" DESTINATION share/tallgrass/generated
        PATTERN icons EXCLUDE PATTERN "*.webm" EXCLUDE)
install(DIRECTORY "${TALLGRASS_GENERATED_DIR}/icons/" DESTINATION share/icons)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/tallgrass.desktop" DESTINATION share/applications)

# The manual page, compressed as Debian expects (-n: no time stamp, so the package repeats).
set(_man "${CMAKE_BINARY_DIR}/man/tallgrass.6")
add_custom_command(OUTPUT "${_man}.gz"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/docs/tallgrass.6" "${_man}"
  COMMAND gzip -9nf "${_man}"
  DEPENDS "${PROJECT_SOURCE_DIR}/docs/tallgrass.6"
  COMMENT "Compressing the manual page" VERBATIM)
add_custom_target(tallgrass_man ALL DEPENDS "${_man}.gz")
install(FILES "${_man}.gz" DESTINATION share/man/man6)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallgrass)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tallgrass")
set(CPACK_PACKAGE_CONTACT "Tallgrass <games@tallgrass.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person hunting game on the savanna")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "From a fixed vantage point above the savanna you turn the view, raise a rifle's
telescopic sight and shoot deer, cheetahs, crocodiles, hippos and buffalo that
walk, run and jump along their paths. Each of the 25 missions has one objective
and a time limit; won missions pay cash that buys better rifles in the store.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# Shared libraries the binary links come from dpkg-shlibdeps; what it opens at run time is
# named here: the OpenGL and EGL loaders SDL opens, Mesa's drivers (a software renderer where
# there is no GPU driver), the mixer the sound device opens after the first frame (without it
# the game is silent) and the font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libgl1, libegl1, libgl1-mesa-dri, libsdl2-mixer-2.0-0, fonts-dejavu-core")
# The first-run movie's FFmpeg libraries are opened only when it plays, and the game goes on
# without them: recommended, named by the major versions the build was made against.
pkg_check_modules(_PKG_FFMPEG QUIET libavformat libavcodec libswscale libavutil)
set(_recommends "")
foreach(lib libavformat libavcodec libswscale libavutil)
  if(_PKG_FFMPEG_${lib}_VERSION MATCHES "^([0-9]+)\\.")
    list(APPEND _recommends "${lib}${CMAKE_MATCH_1}")
  endif()
endforeach()
list(JOIN _recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Only the build's own install rules.
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/")
include(CPack)
