// A mission scene as the player meets it: Level1, set up as the menus leave the game state,
// in active play with live animals on its paths, headless.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Terrain.h"
#include "engine/tween/Tween.h"
#include "hunt/FPS.h"
#include "menus/MissionLaunch.h"
#include "state/GameConstants.h"
#include "targets/Area.h"
#include "targets/Enemy.h"
#include "targets/EnemyWithBazzuka.h"
#include "targets/EnemyWithGun.h"
#include "targets/Missile.h"

namespace {

// A scene started as the menus start mission `mission`, in active play, headless; its clock
// cannot end the hunt while it is measured for minutes of game time.
struct Hunt {
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("tallgrass-bench-level-" + std::to_string(std::random_device{}()));
  std::unique_ptr<engine::Application> app;
  Hunt(const char* scene, int mission) {
    engine::Log::SetQuiet(true);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = data;
    o.scene = scene;
    app = std::make_unique<engine::Application>(o);
    app->SetUpPlatform();
    MissionLaunch::PrepareMission(mission, 0);
    app->LoadFirstScene();
    app->Frame(1.0f / 60);
    FPS::Find()->BeginButton_OnClick(nullptr);
    FPS::Find()->mm = 1 << 20;
  }
  ~Hunt() {
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) app->Frame(1.0f / 60);
  }
};

struct Mission : Hunt {
  explicit Mission(int animals) : Hunt("Level1", 1) {
    // The spawn area's template, copied onto its paths as its waves would.
    engine::Scene& s = engine::SceneManager::activeScene();
    engine::GameObject* templ = s.FindPath("Areas/DeerArea/Deer");
    const char* paths[] = {"DeerPath1", "DeerPath2", "DeerPath3"};
    for (int i = 0; i < animals; ++i) {
      engine::GameObject* deer = s.Instantiate(*templ);
      auto* e = deer->GetComponent<Enemy>();
      e->speed = 0.01f;  // none reaches the end of its path while measured
      e->SetPathPoints(engine::Tween::GetPath(paths[i % 3]));
      e->pathPercentage = static_cast<float>(i) / static_cast<float>(animals);
    }
    Run(10);
  }
};

void BM_Level1Frame(benchmark::State& state) {
  Mission m(static_cast<int>(state.range(0)));
  for (auto _ : state) m.app->Frame(1.0f / 60);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level1Frame)->Arg(2)->Arg(20)->Unit(benchmark::kMicrosecond);

// The poachers' camp in active play: four riflemen and two rocket men at their posts, running
// their fire cycles, and a rocket in the air (homing on a far decoy so that it stays in flight).
// The areas' own waves are stopped so that the count stays at six; the player cannot die.
struct Camp : Hunt {
  Camp() : Hunt("Outpost", MissionLaunch::kOutpostMission) {
    FPS::Find()->health = 1 << 30;
    engine::Scene& s = engine::SceneManager::activeScene();
    for (Area* a : s.FindObjectsOfType<Area>()) a->SetEnabled(false);
    const struct {
      const char* area;
      const char* templ;
      int count;
    } kinds[] = {{"Riflemen", "Rifleman", 4}, {"RocketMen", "RocketMan", 2}};
    for (const auto& k : kinds) {
      engine::GameObject* templ = s.FindPath(std::string("Areas/") + k.area + "/" + k.templ);
      for (int i = 0; i < k.count; ++i) {
        engine::GameObject* copy = s.Instantiate(*templ);
        auto* e = copy->GetComponent<Enemy>();
        e->SetType(k.templ == std::string("RocketMan") ? Area::AreaType::EnemyWithBazzuka
                                                       : Area::AreaType::EnemyWithGUN);
        e->SetPathPoints(
            engine::Tween::GetPath(std::string(k.area) + "Path" + std::to_string(i + 1)));
      }
    }
    Run(300);  // all at their posts
    engine::GameObject* decoy = s.CreateObject("Decoy");
    decoy->transform().SetPosition({0, 400, 3000});
    engine::GameObject* held = s.CreateObject("Held", &decoy->transform());
    engine::GameObject* rocket = s.FindPath("Areas/RocketMen/RocketMan/Model/Torso/Weapon/Rocket");
    engine::GameObject* copy = s.Instantiate(*rocket, {0, 20, 60}, engine::Quat(1, 0, 0, 0));
    copy->GetComponent<Missile>()->setTargetObject(held);
    Run(10);
  }
};

void BM_OutpostFrame(benchmark::State& state) {
  Camp c;
  int armed = 0;
  for (Enemy* e : engine::SceneManager::activeScene().FindObjectsOfType<Enemy>())
    if (dynamic_cast<EnemyWithGun*>(e) || dynamic_cast<EnemyWithBazzuka*>(e)) ++armed;
  for (auto _ : state) c.app->Frame(1.0f / 60);
  int flying = 0;
  for (Missile* m : engine::SceneManager::activeScene().FindObjectsOfType<Missile>())
    if (m->targetEnemy) ++flying;
  state.counters["armed"] = armed;
  state.counters["rockets_at_end"] = flying;
  state.counters["over"] = GameConstants::isGameOver;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OutpostFrame)->Unit(benchmark::kMicrosecond);

// Building Level1's ground (its fields as the scene file gives them), the larger part of
// start-up's work.
void BM_Level1TerrainBuild(benchmark::State& state) {
  engine::Scene scene("terrain", true);
  auto* t = scene.CreateObject("Terrain")->AddComponent<engine::Terrain>();
  t->size = {760, 760};
  t->resolution = 170;
  t->heightAmplitude = 22;
  t->noiseScale = 150;
  t->octaves = 5;
  t->seed = 4;
  t->flatRadius = 110;
  for (auto _ : state) benchmark::DoNotOptimize(t->BuildMesh());  // dropped: built anew
}
BENCHMARK(BM_Level1TerrainBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
