// What the aim controls cost per frame: the crosshair's ray through a line of see-through grass
// cards to an animal, and the input record reading its ~50 named inputs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "controls/ChangeCrossHair.h"
#include "controls/InputControl.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fps/FpsPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

namespace {

std::filesystem::path TempData() {
  // A writable array, because mkdtemp replaces the X characters in place. The caller has to remove
  // the folder.
  char name[] = "/tmp/tallgrass-bench-XXXXXX";
  return mkdtemp(name);
}

engine::AppOptions Headless(const std::filesystem::path& data) {
  engine::AppOptions o;
  o.headless = true;
  o.dataDir = data;
  return o;
}

void BM_CrosshairThroughGrass(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  const auto data = TempData();
  {
    // The inner scope destroys the application before its data folder is deleted below.
    engine::Application app(Headless(data));
    app.SetUpPlatform();
    ChangeCrossHair* detector = nullptr;
    const int cards = static_cast<int>(state.range(0));
    // The builder fills the captured detector only when LoadNow runs it, so the pointer must not
    // be used before then.
    app.runtime().scenes().RegisterBuilder("Bench", [&](engine::Scene& s) {
      engine::GameObject* view = s.CreateObject("View");
      engine::GameObject* cam = s.CreateObject("MainCamera", &view->transform());
      cam->tag = "MainCamera";
      cam->AddComponent<engine::Camera>();
      detector = view->AddComponent<ChangeCrossHair>();
      for (int i = 0; i < cards; ++i) {
        engine::GameObject* g = s.CreateObject("Grass");
        g->SetLayer(ChangeCrossHair::kSeeThroughLayer);
        // Cards stand one unit apart from z = 5, and the animal is always 6 behind the last one.
        // With 16 cards they reach z = 20 and the animal is at 26.
        g->transform().SetPosition({0, 0, 5.0f + static_cast<float>(i)});
        g->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.1f};
      }
      engine::GameObject* deer = s.CreateObject("Deer");
      deer->tag = "DeerCollider";
      deer->transform().SetPosition({0, 0, 10.0f + static_cast<float>(cards)});
      deer->AddComponent<engine::BoxCollider>();
    });
    app.runtime().scenes().LoadNow("Bench");
    // One whole frame runs first, so that its work stays out of the timed loop.
    app.Frame(1.0f / 60);
    // Detect is called directly, which leaves the rest of the frame out of the figure.
    for (auto _ : state) benchmark::DoNotOptimize(detector->Detect());
  }
  std::filesystem::remove_all(data);
}
// No cards gives the base cost of reaching the animal; 16 and 128 show how the cost grows with the
// cards in between.
BENCHMARK(BM_CrosshairThroughGrass)->Arg(0)->Arg(16)->Arg(128);

void BM_InputRecordUpdate(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  const auto data = TempData();
  {
    engine::Application app(Headless(data));
    app.SetUpPlatform();
    InputControl* input = nullptr;
    app.runtime().scenes().RegisterBuilder("Bench", [&](engine::Scene& s) {
      engine::GameObject* p = s.CreateObject("Player");
      p->AddComponent<engine::FpsPlayer>();
      input = p->AddComponent<InputControl>();
    });
    app.runtime().scenes().LoadNow("Bench");
    app.Frame(1.0f / 60);
    for (auto _ : state) {
      input->Update();
      // Reading one of the record's fields after each update keeps that result in use for the
      // compiler.
      benchmark::DoNotOptimize(input->fireHold);
    }
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_InputRecordUpdate);

}  // namespace

BENCHMARK_MAIN();
