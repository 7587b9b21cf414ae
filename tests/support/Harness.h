#pragma once
// Drives real scenes as a player would, headless: load a scene by name or build one in code,
// step frames or seconds, find objects by path, read the store. Each harness has a temporary
// data folder of its own that goes away with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/Store.h"

namespace support {

// What a helper found, or a failed test and an exception when it found nothing: the test stops
// there instead of going on through a null pointer.
template <class T>
T& Require(T* found, const std::string& what) {
  if (!found) {
    ADD_FAILURE() << what;
    throw std::runtime_error(what);
  }
  return *found;
}

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct HarnessOptions {
  std::uint32_t seed = 1;
  // Give the game state its process-start values first (the default; tests share a process).
  bool freshGameState = true;
  // Use this data folder instead of a new temporary one (to play a second session on a save).
  std::filesystem::path dataDir;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  engine::Application& app() { return *app_; }
  engine::Runtime& runtime() { return app_->runtime(); }
  engine::Store& store() { return app_->store(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Loads assets/scenes/<name>.json as the game would; fails the test if it does not load.
  engine::Scene& LoadScene(const std::string& name);
  // A scene made in code, loaded as if from a file (Awake and OnEnable after the build).
  engine::Scene& BuildScene(const std::string& name, const std::function<void(engine::Scene&)>& build);
  engine::Scene& scene();

  // Frames of 1/60 s of wall time, in the frame loop's order.
  void Step(int frames = 1);
  // Whole frames until at least `seconds` of wall time have gone by.
  void StepSeconds(double seconds);
  // Steps until `done` holds or `maxSeconds` have passed; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds);

  // An object by scene path (inactive ones too); fails the test when absent.
  engine::GameObject& Object(const std::string& path);
  engine::GameObject* TryObject(const std::string& path);
  template <class T>
  T& Get(const std::string& path) {
    return Require(Object(path).GetComponent<T>(), path + " has no such component");
  }

 private:
  std::unique_ptr<TempDir> temp_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace support
