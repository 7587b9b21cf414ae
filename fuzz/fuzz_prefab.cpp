// A prefab file (assets/prefabs/Fuzz.json, next to the shipped prefabs it may contain),
// loaded and instantiated into a scene as a scene file's {"prefab": "Fuzz"} does.
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

namespace {
const std::filesystem::path& Root() {
  static const std::filesystem::path root = [] {
    const auto r = fuzz::TempDir() / "assets";
    const auto prefabs = r / "prefabs";
    std::filesystem::create_directories(prefabs);
    // The shipped prefabs stay reachable by their paths.
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(TALLGRASS_ASSETS_DIR) / "prefabs"))
      std::filesystem::create_symlink(e.path(), prefabs / e.path().filename());
    return r;
  }();
  return root;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::App(Root());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Application& app = fuzz::App(Root());
  {
    std::ofstream out(Root() / "prefabs" / "Fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The active scene holds copies only; the templates go so that the file is read again.
  app.runtime().scenes().UnloadActive();
  engine::Resources::UnloadAll();
  fuzz::LoadScene([](const std::string& name) {
    auto scene = std::make_unique<engine::Scene>(name);
    const auto doc = nlohmann::json::parse(R"({"objects": [{"prefab": "Fuzz"},
        {"prefab": "Fuzz", "name": "Second", "transform": {"position": [1, 2, 3]}}]})");
    engine::SceneLoader::LoadJson(doc, "Scene.json", *scene);
    return scene;
  });
  return 0;
}
