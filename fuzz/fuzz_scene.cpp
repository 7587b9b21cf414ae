// A scene file: parsed, built and brought to life (Awake, OnEnable) as the game loads one,
// with the shipped prefabs at hand. Every fault must be one LoadError line.
#include <cstdint>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::LoadScene([text](const std::string& name) {
    auto scene = std::make_unique<engine::Scene>(name);
    engine::SceneLoader::LoadJson(engine::ParseJson(text, "Fuzz.json"), "Fuzz.json", *scene);
    return scene;
  });
  return 0;
}
