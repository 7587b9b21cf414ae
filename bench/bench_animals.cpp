// Cost of a hunting scene's animals: 100 live animals of the five prefabs running their paths
// (path placement, clips, a kinematic body each with its hit colliders, hurdles on the paths),
// one headless frame per iteration.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"
#include "hunt/Timer.h"
#include "state/GameConstants.h"
#include "targets/Enemy.h"

namespace {

std::filesystem::path TempData() {
  auto p = std::filesystem::temp_directory_path() /
           ("tallgrass-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(p);
  return p;
}

struct Herd {
  std::filesystem::path data = TempData();
  std::unique_ptr<engine::Application> app;
  std::vector<Enemy*> animals;

  explicit Herd(int count) {
    engine::Log::SetQuiet(true);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = data;
    app = std::make_unique<engine::Application>(o);
    app->SetUpPlatform();
    GameConstants::RestoreDefaults();
    const char* kinds[] = {"Animals/Deer", "Animals/Cheetah", "Animals/Crocodile", "Animals/Hippo",
                           "Animals/Buffalo"};
    app->runtime().scenes().RegisterBuilder("Level3", [&](engine::Scene& s) {
      engine::GameObject* sounds = s.CreateObject("Sounds");
      s.CreateObject("Head", &sounds->transform())->AddComponent<engine::AudioSource>();
      s.CreateObject("Body", &sounds->transform())->AddComponent<engine::AudioSource>();
      engine::GameObject* timer = s.CreateObject("Timer");
      timer->tag = "Timer";
      timer->AddComponent<Timer>();
      for (int lane = 0; lane < 10; ++lane) {
        engine::GameObject* hurdle = engine::Resources::LoadPrefab("Hurdle");
        s.Instantiate(*hurdle, {0, 0, 12.0f * static_cast<float>(lane)},
                      engine::EulerToQuat({0, 90, 0}));
      }
      for (int i = 0; i < count; ++i) {
        engine::GameObject* templ = engine::Resources::LoadPrefab(kinds[i % 5]);
        engine::GameObject* g = s.Instantiate(*templ);
        animals.push_back(g->GetComponent<Enemy>());
      }
    });
    app->runtime().scenes().LoadNow("Level3");
    for (std::size_t i = 0; i < animals.size(); ++i) {
      // Ten lanes of ten, each animal starting at its own place so the hurdles see a stream.
      const float z = 12.0f * static_cast<float>(i % 10);
      const float x = -60.0f + 6.0f * static_cast<float>(i / 10);
      animals[i]->speed = 0.004f;  // slow enough that nobody reaches the end while measured
      animals[i]->SetPathPoints(
          {{x, 0, z}, {x + 60, 0, z + 2}, {x + 120, 0, z}, {x + 180, 0, z + 1}});
    }
    app->Frame(1.0f / 60);
  }
  ~Herd() {
    app.reset();
    std::filesystem::remove_all(data);
  }
};

void BM_FrameWithAnimals(benchmark::State& state) {
  Herd herd(static_cast<int>(state.range(0)));
  for (auto _ : state) herd.app->Frame(1.0f / 60);
  int moving = 0;
  for (Enemy* e : herd.animals) moving += e->isHit ? 0 : 1;
  state.counters["moving"] = moving;
}
BENCHMARK(BM_FrameWithAnimals)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
