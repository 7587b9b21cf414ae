// The menus in the window under Xvfb (started here when DISPLAY is not set), each figure against
// a bare SDL2 + OpenGL baseline measured in the same run:
//   - a plain start (`tallgrass --frames 1`: the loading scene's first shown frame, then exit)
//     against the bare program's start to its first shown frame;
//   - the tap to play until the main menu's first frame has been drawn, the movie skipped
//     (scene switch, the menu's set-up and one frame);
//   - the main menu's, the level selection's and the store's frames drawn in full (every camera
//     drawn again, none from its layer), the same menus' frames as a player sees them move (a
//     frame in which the drift moved or the rifle turned and the rest did not: what stayed is
//     put on the screen from its layer), and the main menu at rest (the savanna drifting behind
//     it, most frames not drawn again), against a bare clear-and-present frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BareFrame.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "menus/LoadingScript.h"
#include "menus/SceneSwitcher.h"
#include "state/GameConstants.h"
#include "support/Xvfb.h"

namespace {

struct Folder {
  std::filesystem::path p;
  Folder() {
    char pattern[] = "/tmp/tallgrass-menubench-XXXXXX";
    p = ::mkdtemp(pattern);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(p, ec);
  }
};

double Seconds(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const support::ProcessResult r = support::RunProcess(args, {}, 120);
  if (r.exitCode != 0) std::fprintf(stderr, "%s failed: %s\n", args[0].c_str(), r.output.c_str());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartupBareWindow(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(Seconds({TALLGRASS_BARE}));
}

void BM_StartupLoadingScene(benchmark::State& state) {
  Folder dir;
  for (auto _ : state)
    state.SetIterationTime(
        Seconds({TALLGRASS_BINARY, "--frames", "1", "--data-dir", dir.p.string()}));
}

// The game in the window, on a data folder of its own.
struct Game {
  Folder dir;
  std::unique_ptr<engine::Application> app;
  bool Start(const std::string& scene) {
    engine::Log::SetQuiet(true);
    engine::AppOptions o;
    o.scene = scene;
    o.dataDir = dir.p;
    app = std::make_unique<engine::Application>(o);
    return app->SetUpPlatform() && app->LoadFirstScene();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->Frame(1.0f / 60);
  }
};

double ThreadCpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Wall time, and the main thread's own work (the software rasteriser's threads excluded) as the
// counter "work_ms".
void BM_TapToMainMenu(benchmark::State& state) {
  Game g;
  if (!g.Start("Loading")) {
    state.SkipWithError("the loading scene did not start");
    return;
  }
  g.Frames(5);
  double work = 0;
  for (auto _ : state) {
    GameConstants::isFirstTime = false;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = ThreadCpuSeconds();
    // The tap's handler, then the frame that switches scenes and the menu's first frame.
    engine::SceneManager::LoadScene("MainMenu");
    g.Frames(2);
    work += ThreadCpuSeconds() - cpu;
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    engine::SceneManager::LoadScene("Loading");
    g.Frames(3);
    state.ResumeTiming();
  }
  state.counters["work_ms"] = work * 1000 / static_cast<double>(state.iterations());
}


enum class Panel { Main, LevelSelection, Store };
enum class Frames {
  Full,    // each frame drawn in full
  Moved,   // only the frames that showed something new are timed
  AtRest,  // every frame timed, most of them not drawn again
};

// One menu panel's frames, after its opening tweens.
void MenuFrames(benchmark::State& state, Panel panel, Frames kind) {
  Game g;
  GameConstants::isFirstTime = false;
  if (!g.Start("MainMenu")) {
    state.SkipWithError("the menu scene did not start");
    return;
  }
  g.Frames(30);
  if (panel != Panel::Main) {
    auto* switcher = engine::SceneManager::activeScene().FindObjectOfType<SceneSwitcher>();
    if (!switcher) {
      state.SkipWithError("no scene switcher");
      return;
    }
    if (panel == Panel::LevelSelection)
      switcher->LoadLevelSelectionScene(switcher->GetMainMenuScene());
    else
      switcher->LoadWeaponSelectionScene(switcher->GetMainMenuScene());
  }
  g.Frames(60);  // past the panel's opening tweens, its controls settled into their layer
  auto* renderer = g.app->runtime().Get<engine::Renderer>();
  const std::int64_t drawnBefore = renderer->framesDrawn();
  double reused = 0, undrawn = 0;
  long undrawnFrames = 0;
  for (auto _ : state) {
    if (kind == Frames::Full) renderer->RedrawNext();
    if (kind != Frames::Moved) {
      g.app->Frame(1.0f / 60);
      continue;
    }
    // Frames as they come until one is drawn (a drifting picture moves a pixel every few
    // frames); only that one is timed.
    for (int i = 0; i < 600; ++i) {
      const std::int64_t drawn = renderer->framesDrawn();
      const auto start = std::chrono::steady_clock::now();
      g.app->Frame(1.0f / 60);
      const double took =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (renderer->framesDrawn() == drawn) {
        undrawn += took;
        ++undrawnFrames;
        continue;
      }
      state.SetIterationTime(took);
      reused += renderer->stats().layersReused;
      break;
    }
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["drawn"] = static_cast<double>(renderer->framesDrawn() - drawnBefore) / iterations;
  if (kind == Frames::Moved) {
    state.counters["fromLayers"] = reused / iterations;
    // What a frame in between costs (built and found the same as the one shown).
    if (undrawnFrames)
      state.counters["undrawn_ms"] = undrawn * 1000 / static_cast<double>(undrawnFrames);
  }
  const engine::RenderStats& st = renderer->stats();
  state.counters["drawCalls"] = st.drawCalls;
  state.counters["sprites"] = st.sprites;
  state.counters["textQuads"] = st.textQuads;
}
void BM_MainMenuFrame(benchmark::State& state) {
  MenuFrames(state, Panel::Main, Frames::Full);
}
void BM_MainMenuMoved(benchmark::State& state) {
  MenuFrames(state, Panel::Main, Frames::Moved);
}
void BM_MainMenuAtRest(benchmark::State& state) {
  MenuFrames(state, Panel::Main, Frames::AtRest);
}
void BM_LevelSelectionFrame(benchmark::State& state) {
  MenuFrames(state, Panel::LevelSelection, Frames::Full);
}
void BM_LevelSelectionMoved(benchmark::State& state) {
  MenuFrames(state, Panel::LevelSelection, Frames::Moved);
}
void BM_StoreFrame(benchmark::State& state) {
  MenuFrames(state, Panel::Store, Frames::Full);
}
void BM_StoreMoved(benchmark::State& state) {
  MenuFrames(state, Panel::Store, Frames::Moved);
}

BENCHMARK(BM_StartupBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_StartupLoadingScene)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_TapToMainMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_MainMenuMoved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK(BM_MainMenuAtRest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_LevelSelectionFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_LevelSelectionMoved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK(BM_StoreFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_StoreMoved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

// Keeps each benchmark's median (or its only run) for the ratios printed at the end.
class Medians : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  std::map<std::string, double> work;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string name = r.benchmark_name();
      const std::string base = name.substr(0, name.find('/'));
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      times[base] = r.GetAdjustedRealTime();
      if (const auto it = r.counters.find("work_ms"); it != r.counters.end())
        work[base] = it->second;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<support::Xvfb> server;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    server = std::make_unique<support::Xvfb>(1280, 720);
    if (!server->ok()) {
      std::fprintf(stderr, "bench_menus: no display and no Xvfb (%s)\n", server->error().c_str());
      return 1;
    }
    ::setenv("DISPLAY", server->display().c_str(), 1);
  }
  ::setenv("SDL_VIDEODRIVER", "x11", 0);
  benchmark::Initialize(&argc, argv);
  Medians reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto t = [&](const char* n) { return reporter.times.count(n) ? reporter.times[n] : 0.0; };
  auto show = [](const char* what, double a, double b, const char* goal) {
    if (a > 0 && b > 0)
      std::printf("%-56s %6.2fx  (%.3g ms against %.3g ms; goal %s)\n", what, a / b, a, b, goal);
  };
  std::printf("\nSide by side with the bare SDL2 + OpenGL program of this run:\n");
  show("plain start to the loading scene's first frame / bare", t("BM_StartupLoadingScene"),
       t("BM_StartupBareWindow"), "<= 1.3x");
  show("main menu frame drawn in full / bare frame", t("BM_MainMenuFrame"), t("BM_BareFrame"),
       "none");
  show("main menu frame as the drift moves / bare frame", t("BM_MainMenuMoved"), t("BM_BareFrame"),
       "<= 6x");
  show("level selection frame drawn in full / bare frame", t("BM_LevelSelectionFrame"),
       t("BM_BareFrame"), "none");
  show("level selection frame as the drift moves / bare frame", t("BM_LevelSelectionMoved"),
       t("BM_BareFrame"), "<= 6x");
  show("store frame drawn in full / bare frame", t("BM_StoreFrame"), t("BM_BareFrame"), "none");
  show("store frame as the rifle turns / bare frame", t("BM_StoreMoved"), t("BM_BareFrame"),
       "<= 6x");
  show("main menu at rest, per frame / bare frame", t("BM_MainMenuAtRest"), t("BM_BareFrame"),
       "<= 3x");
  if (t("BM_TapToMainMenu") > 0)
    std::printf("%-56s %8.1f ms of work, %.1f ms wall  (goal < 50 ms of work)\n",
                "tap to the main menu's first frame, movie skipped",
                reporter.work["BM_TapToMainMenu"], t("BM_TapToMainMenu"));
  benchmark::Shutdown();
  return 0;
}
