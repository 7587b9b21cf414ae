# The build tree is laid out like an installed tree, so that the game finds its data the same way
# in both (src/engine/app/DataPaths.h): every program sits one folder below the build folder
# (src/, tests/, bench/ as bin/ when installed) and the data is in share/tallgrass next to them.
# The two links keep the build tree live: an edited scene is seen without a rebuild.
set(TALLGRASS_BUILD_DATA_DIR "${CMAKE_BINARY_DIR}/share/tallgrass")
file(MAKE_DIRECTORY "${TALLGRASS_BUILD_DATA_DIR}")
file(CREATE_LINK "${PROJECT_SOURCE_DIR}/assets" "${TALLGRASS_BUILD_DATA_DIR}/assets" SYMBOLIC)
file(CREATE_LINK "${TALLGRASS_GENERATED_DIR}" "${TALLGRASS_BUILD_DATA_DIR}/generated" SYMBOLIC)
