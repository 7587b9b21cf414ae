// The mission scenes: how long each takes to load headless, how fast each runs headless with
// the automatic player playing it to the end, and, in the window under Xvfb, each one's frame in
// active play with live animals against the bare program's frame (an SDL2 window with an OpenGL
// context that only clears and presents, bench/BareWindow.h) and against the engine's own
// frame of an empty scene (its camera clears to the sky), and the slow-motion bullet's frames
// against the hunt's. After the table
// it prints, per place, the busiest mission's ratio and that ratio against Level1's.
//
//   build/ci/bench/bench_missions                           # all of it (starts Xvfb if needed)
//   taskset -c 0 build/ci/bench/bench_missions --benchmark_filter='Load|Autoplay'   # headless, one
//   core
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "hunt/AutoPlayer.h"
#include "hunt/FPS.h"
#include "state/GameConstants.h"
#include "menus/MissionLaunch.h"
#include "state/LevelSelectionTable.h"
#include "support/Xvfb.h"

#include "BareFrame.h"

namespace {

// The places, by the name of the scene's group of props that the place's recipe lays.
constexpr const char* kPlaces[] = {"Valley meadow", "Dry savanna",     "Lake shore",
                                   "Pine forest",   "Fenced farmland", "Late-season evening"};

int RifleFor(int n) {
  const std::string required = LevelSelectionTable::RequiredRifle(n - 1);
  return required.empty() ? 0 : MissionLaunch::WeaponIndex(required);
}

// Which place the loaded scene is.
std::string PlaceOfScene() {
  for (const char* place : kPlaces)
    if (engine::SceneManager::activeScene().Find(place, true)) return place;
  return "?";
}

std::map<int, std::string> g_place;  // mission -> place, as its scene was seen

struct Game {
  std::filesystem::path data =
      std::filesystem::temp_directory_path() /
      ("tallgrass-bench-missions-" + std::to_string(std::random_device{}()));
  std::unique_ptr<engine::Application> app;
  // A mission set up as the menus leave it; nothing loaded when `level` is 0.
  Game(int level, bool headless) {
    engine::Log::SetQuiet(true);
    engine::AppOptions o;
    o.headless = headless;
    o.dataDir = data;
    o.scene = level > 0 ? "Level" + std::to_string(level) : "";
    app = std::make_unique<engine::Application>(o);
    if (!app->SetUpPlatform()) {
      app.reset();
      return;
    }
    if (level > 0) {
      MissionLaunch::PrepareMission(level, RifleFor(level));
      app->LoadFirstScene();
    }
  }
  ~Game() {
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->Frame(1.0f / 60);
  }
  // Past the objective screen, with the first waves of animals out on their lanes.
  void Begin() {
    Frames(2);
    if (FPS* fps = FPS::Find()) fps->BeginButton_OnClick(nullptr);
    Frames(6 * 60);
  }
};

// Loading a mission scene headless, with the prefabs already read (as on a replay).
void BM_Load(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Game g(0, true);
  MissionLaunch::PrepareMission(n, RifleFor(n));
  const std::string name = "Level" + std::to_string(n);
  g.app->runtime().scenes().LoadNow(name);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    g.app->runtime().scenes().LoadNow(name);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  g_place[n] = PlaceOfScene();
  state.SetLabel(g_place[n]);
}
BENCHMARK(BM_Load)
    ->DenseRange(1, LevelSelectionTable::kMissionCount)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// A whole mission headless, the automatic player playing it from the objective screen to the
// results: simulated frames per second of processor time.
void BM_Autoplay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Game g(n, true);
    auto* player = g.app->runtime().Add(std::make_unique<AutoPlayer>());
    state.ResumeTiming();
    for (int i = 0; i < 60 * 600 && player->result().empty(); ++i, ++frames)
      g.app->Frame(1.0f / 60);
    state.PauseTiming();
    g.app.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Autoplay)
    ->DenseRange(1, LevelSelectionTable::kMissionCount)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The floor the goals are written against: the bare program's frame in the same window size.
BENCHMARK(BM_BareFrame)->UseRealTime()->Iterations(150)->Unit(benchmark::kMillisecond);

// The engine's frame of a scene with only a camera, which clears to the sky: what every scene
// pays before it draws anything of its own.
void BM_WindowBareFrame(benchmark::State& state) {
  Game g(0, false);
  if (!g.app) {
    state.SkipWithError("no window");
    return;
  }
  g.app->runtime().scenes().RegisterBuilder("Bare", [](engine::Scene& s) {
    engine::GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
  });
  g.app->runtime().scenes().LoadNow("Bare");
  g.Frames(10);
  // Drawn every time: an unchanged frame would not be drawn at all.
  auto* renderer = g.app->runtime().Get<engine::Renderer>();
  for (auto _ : state) {
    renderer->RedrawNext();
    g.app->Frame(1.0f / 60);
  }
}
BENCHMARK(BM_WindowBareFrame)->UseRealTime()->Iterations(150)->Unit(benchmark::kMillisecond);

// A mission's frame in the window in active play, animals out, nobody shooting.
void BM_WindowFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Game g(n, false);
  if (!g.app) {
    state.SkipWithError("no window");
    return;
  }
  g.Begin();
  for (auto _ : state) g.app->Frame(1.0f / 60);
  const engine::RenderStats& st = g.app->runtime().Get<engine::Renderer>()->stats();
  state.counters["triangles"] = static_cast<double>(st.triangles);
  state.counters["drawCalls"] = st.drawCalls;
  g_place[n] = PlaceOfScene();
  state.SetLabel(g_place[n]);
}
BENCHMARK(BM_WindowFrame)
    ->DenseRange(1, LevelSelectionTable::kMissionCount)
    ->UseRealTime()
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);

double MedianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The slow-motion bullet of a mission's final shot in the window, the automatic player
// shooting: the median of its frames ("bullet_ms") against the median of the last second of
// hunting before the shot ("hunt_ms"), both of this run.
void BM_WindowSlowMotionBullet(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Game g(n, false);
  if (!g.app) {
    state.SkipWithError("no window");
    return;
  }
  g.app->runtime().Add(std::make_unique<AutoPlayer>())->quitWhenLeft = false;
  std::vector<double> hunt, bullet;
  auto timed = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    g.app->Frame(1.0f / 60);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
        .count();
  };
  for (auto _ : state) {
    for (int i = 0; i < 120 * 60 && !GameConstants::isSlowMotionBullet; ++i) {
      hunt.push_back(timed());
      if (hunt.size() > 60) hunt.erase(hunt.begin());
    }
    while (GameConstants::isSlowMotionBullet && bullet.size() < 600) bullet.push_back(timed());
  }
  if (bullet.empty()) {
    state.SkipWithError("no slow-motion bullet within two minutes of play");
    return;
  }
  state.counters["hunt_ms"] = MedianOf(hunt);
  state.counters["bullet_ms"] = MedianOf(bullet);
  state.counters["bullet_frames"] = static_cast<double>(bullet.size());
  state.counters["ratio"] = MedianOf(bullet) / MedianOf(hunt);
}
BENCHMARK(BM_WindowSlowMotionBullet)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

class Collect : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> time;  // run name -> real (or manual) time per iteration, ms
  std::map<std::string, double> fps;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      time[r.benchmark_name()] = r.GetAdjustedRealTime();
      if (auto it = r.counters.find("frames_per_s"); it != r.counters.end())
        fps[r.benchmark_name()] = it->second;
    }
  }
};

std::string Name(const char* bench, int n, const char* suffix) {
  return std::string(bench) + "/" + std::to_string(n) + suffix;
}

void Summary(Collect& c) {
  std::vector<double> loads;
  int largest = 0;
  double largestMs = -1;
  for (int n = 1; n <= LevelSelectionTable::kMissionCount; ++n)
    if (auto it = c.time.find(Name("BM_Load", n, "/iterations:7/manual_time"));
        it != c.time.end()) {
      loads.push_back(it->second);
      if (it->second > largestMs) {
        largestMs = it->second;
        largest = n;
      }
    }
  if (!loads.empty()) {
    std::vector<double> s = loads;
    std::sort(s.begin(), s.end());
    std::printf(
        "scene load of the %zu missions: min %.2f ms, median %.2f ms, max %.2f ms (Level%d; goal < "
        "30 ms)\n",
        s.size(), s.front(), s[s.size() / 2], s.back(), largest);
  }
  double slowest = 1e30;
  int slowestN = 0;
  for (int n = 1; n <= LevelSelectionTable::kMissionCount; ++n)
    if (auto it = c.fps.find(Name("BM_Autoplay", n, "/iterations:2"));
        it != c.fps.end() && it->second < slowest) {
      slowest = it->second;
      slowestN = n;
    }
  if (slowestN)
    std::printf(
        "headless with the automatic player, slowest mission Level%d: %.0f frames/s (goal >= "
        "1000)\n",
        slowestN, slowest);

  const auto bare = c.time.find("BM_BareFrame/iterations:150/real_time");
  if (bare == c.time.end() || bare->second <= 0) return;
  auto ratio = [&](int n) {
    auto it = c.time.find(Name("BM_WindowFrame", n, "/iterations:150/real_time"));
    return it == c.time.end() ? 0.0 : it->second / bare->second;
  };
  if (auto empty = c.time.find("BM_WindowBareFrame/iterations:150/real_time");
      empty != c.time.end())
    std::printf("the engine's empty scene (a camera clearing to the sky): %.2f ms, %.2fx the bare "
                "program's frame\n",
                empty->second, empty->second / bare->second);
  if (ratio(12) > 0)
    std::printf("mission 12 (the lake) / the bare program's frame: %.2fx (goals: <= 5x with the "
                "rasteriser's default threads, <= 12x on one)\n",
                ratio(12));
  const double level1 = ratio(1);
  std::printf(
      "window frame / the bare program's frame (%.2f ms), busiest mission of each place:\n",
      bare->second);
  for (const char* place : kPlaces) {
    int busiest = 0;
    for (const auto& [n, p] : g_place)
      if (p == place && (busiest == 0 || ratio(n) > ratio(busiest))) busiest = n;
    if (busiest && level1 > 0)
      std::printf("  %-19s Level%-2d %6.2fx   %.2f of Level1's %.2fx (goal <= 1.5)\n", place,
                  busiest, ratio(busiest), ratio(busiest) / level1, level1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<support::Xvfb> server;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    server = std::make_unique<support::Xvfb>(1280, 720);
    if (server->ok()) ::setenv("DISPLAY", server->display().c_str(), 1);
  }
  ::setenv("SDL_VIDEODRIVER", "x11", 0);
  benchmark::Initialize(&argc, argv);
  Collect reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  Summary(reporter);
  benchmark::Shutdown();
  return 0;
}
