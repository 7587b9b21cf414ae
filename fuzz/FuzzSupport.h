#pragma once
// What the fuzz targets share: one headless game (platform systems, a store in a temporary
// folder, the shipped assets) made once per process, and the checks every target makes.
#include <filesystem>
#include <string_view>

#include "engine/app/Application.h"

namespace fuzz {

// The headless application, made at the first call. `assetsRoot` replaces the shipped assets
// folder as the first resource root (the prefab target uses a folder of its own).
engine::Application& App(const std::filesystem::path& assetsRoot = {});
// A fresh temporary folder for this process, removed at exit.
const std::filesystem::path& TempDir();
// TALLGRASS_FUZZ_LOG=1 in the environment shows the game's log lines (to look at one input).
void Quiet();
// A fault message must be one line of reasonable length; anything else stops the fuzzer.
void CheckOneLine(std::string_view message);
// Loads the scene that `source` builds into the game and brings it to life; a scene that does
// not load must say so in one line.
void LoadScene(engine::SceneManager::Source source);

}  // namespace fuzz
