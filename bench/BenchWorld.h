/*
 * Boots a headless engine on a temporary folder and gives benchmarks its runtime and one adopted
 * scene. The application owns both, so references taken from here must not outlive this object.
 */
#pragma once
// A headless game with the standard platform and an empty scene, for the benchmarks.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace bench {

class BenchWorld {
 public:
  BenchWorld() {
    dir_ =
        std::filesystem::temp_directory_path() / ("tallgrass-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    engine::Log::SetQuiet(true);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = dir_;
    app_ = std::make_unique<engine::Application>(std::move(o));
    app_->SetUpPlatform();
    scene_ = &app_->runtime().scenes().Adopt(std::make_unique<engine::Scene>("Bench"));
  }
  ~BenchWorld() {
    // The application goes first, so nothing it owns still uses the folder during removal. The
    // error_code overload reports a failed removal instead of throwing.
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  engine::Scene& scene() { return *scene_; }
  engine::Runtime& runtime() { return app_->runtime(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Application> app_;
  engine::Scene* scene_ = nullptr;
};

}  // namespace bench
