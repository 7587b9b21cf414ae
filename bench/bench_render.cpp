// Renderer figures under Xvfb with Mesa, each against a bare baseline measured in the same run:
//   - a Showcase frame (1280 x 720) against a bare clear-and-present frame;
//   - Level1 frames: steady active play, and every frame of the mission played by the automatic
//     player (mean, 95th percentile, slowest), against the bare frame;
//   - a frame of 300 mesh renderers of mixed shapes, colours and textures, with its draw calls;
//   - start-up to the first presented frame of the game against a bare SDL + GL window, each a
//     fresh process;
//   - peak memory of a Level1 mission in the window against the bare window's;
//   - the headless Level1 autoplay on one core, in simulated frames per second.
// Run: ./build/rel/bench/bench_render [--benchmark_repetitions=5]
// The ratios of the medians are printed at the end.
// ./build/rel/bench/bench_render --shots DIR writes screenshots of fixed moments instead.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "BareWindow.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "hunt/AutoPlayer.h"
#include "hunt/FPS.h"
#include "menus/MissionLaunch.h"
#include "support/Xvfb.h"

namespace {

// A data folder of the run's own, removed afterwards.
struct TempDir {
  std::filesystem::path p;
  TempDir() {
    char pattern[] = "/tmp/tallgrass-bench-XXXXXX";
    p = ::mkdtemp(pattern);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(p, ec);
  }
  const std::filesystem::path& path() const { return p; }
};

void BM_BareFrame(benchmark::State& state) {
  BareWindow w;
  if (!w.Open()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (int i = 0; i < 10; ++i) w.Frame();
  for (auto _ : state) w.Frame();
}

struct WindowedGame {
  TempDir dir;
  std::unique_ptr<engine::Application> app;
  // `mission`: set up as `--level 1` does (the game state the menus would leave); `autoplay`:
  // with the automatic player, as `--autoplay` adds it.
  bool Start(const std::string& scene, bool mission = false, bool autoplay = false,
             bool headless = false) {
    engine::Log::SetQuiet(true);
    engine::AppOptions o;
    o.scene = scene;
    o.dataDir = dir.path();
    o.headless = headless;
    app = std::make_unique<engine::Application>(o);
    if (!app->SetUpPlatform()) return false;
    if (mission) MissionLaunch::PrepareMission(1, 0);
    if (autoplay) app->runtime().Add(std::make_unique<AutoPlayer>());
    return app->LoadFirstScene();
  }
  const engine::RenderStats& stats() { return app->runtime().Get<engine::Renderer>()->stats(); }
  // A frame drawn in full even if it shows nothing new (which the window would not draw again):
  // these figures are the cost of drawing.
  void DrawnFrame() {
    app->runtime().Get<engine::Renderer>()->RedrawNext();
    app->Frame(1.0f / 60);
  }
};

void Report(benchmark::State& state, const engine::RenderStats& st) {
  state.counters["drawCalls"] = st.drawCalls;
  state.counters["meshes"] = st.meshesDrawn + st.meshesCulled;
  state.counters["drawn"] = st.meshesDrawn;
  state.counters["triangles"] = static_cast<double>(st.triangles);
}

void BM_ShowcaseFrame(benchmark::State& state) {
  WindowedGame g;
  if (!g.Start("Showcase")) {
    state.SkipWithError("the Showcase did not start");
    return;
  }
  for (int i = 0; i < 10; ++i) g.app->Frame(1.0f / 60);
  for (auto _ : state) g.DrawnFrame();
  Report(state, g.stats());
}

// The first mission's scene in active play (the objective screen's dim layer would flatter it).
void BM_Level1Frame(benchmark::State& state) {
  WindowedGame g;
  if (!g.Start("Level1")) {
    state.SkipWithError("Level1 did not start");
    return;
  }
  for (int i = 0; i < 3; ++i) g.app->Frame(1.0f / 60);
  if (FPS* fps = FPS::Find()) fps->BeginButton_OnClick(nullptr);
  for (int i = 0; i < 10; ++i) g.app->Frame(1.0f / 60);
  for (auto _ : state) g.DrawnFrame();
  Report(state, g.stats());
}

void BM_ThreeHundredRenderers(benchmark::State& state) {
  WindowedGame g;
  g.app = nullptr;
  engine::Log::SetQuiet(true);
  engine::AppOptions o;
  o.dataDir = g.dir.path();
  g.app = std::make_unique<engine::Application>(o);
  if (!g.app->SetUpPlatform()) {
    state.SkipWithError("no window");
    return;
  }
  auto textures = std::vector<std::shared_ptr<engine::Texture>>{
      engine::Texture::Load("Images/deerskin"), engine::Texture::Load("Images/Nature/Bark"),
      engine::Texture::Load("Images/Nature/Rock")};
  g.app->runtime().scenes().RegisterBuilder("ThreeHundred", [&](engine::Scene& s) {
    engine::GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 6, -30});
    cam->transform().SetEulerAngles({10, 0, 0});
    cam->AddComponent<engine::Camera>();
    s.CreateObject("Sun")->AddComponent<engine::Light>()->transform().SetEulerAngles({40, 30, 0});
    s.CreateObject("Settings")->AddComponent<engine::RenderSettings>()->fogMode =
        engine::FogMode::Linear;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0, 1);
    const engine::MeshKind kinds[] = {engine::MeshKind::Cube,     engine::MeshKind::Sphere,
                                      engine::MeshKind::Cylinder, engine::MeshKind::Capsule,
                                      engine::MeshKind::Cone,     engine::MeshKind::Quad};
    for (int i = 0; i < 300; ++i) {
      engine::GameObject* o = s.CreateObject("Thing");
      o->transform().SetPosition({u(rng) * 40 - 20, u(rng) * 8, u(rng) * 40});
      o->transform().SetEulerAngles({u(rng) * 360, u(rng) * 360, 0});
      auto* r = o->AddComponent<engine::MeshRenderer>();
      r->mesh = kinds[i % 6];
      r->color = {u(rng), u(rng), u(rng), 1};
      if (i % 4 == 0) r->SetMainTexture(textures[static_cast<std::size_t>(i / 4) % 3]);
      r->lit = i % 10 != 0;
      r->transparent = i % 25 == 0;
      if (r->transparent) r->color.a = 0.5f;
    }
  });
  g.app->runtime().scenes().LoadNow("ThreeHundred");
  for (int i = 0; i < 10; ++i) g.app->Frame(1.0f / 60);
  for (auto _ : state) g.DrawnFrame();
  Report(state, g.stats());
}

double TimeProcess(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const support::ProcessResult r = support::RunProcess(args, {}, 120);
  if (r.exitCode != 0) std::fprintf(stderr, "%s failed: %s\n", args[0].c_str(), r.output.c_str());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartupBareWindow(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(TimeProcess({TALLGRASS_BARE}));
}

void BM_StartupShowcase(benchmark::State& state) {
  TempDir dir;
  for (auto _ : state)
    state.SetIterationTime(TimeProcess({TALLGRASS_BINARY, "--scene", "Showcase", "--frames", "1",
                                        "--data-dir", dir.path().string()}));
}

BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_ThreeHundredRenderers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_StartupBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StartupShowcase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
// Start-up to the objective screen's first frame of the first mission.
void BM_StartupLevel1(benchmark::State& state) {
  TempDir dir;
  for (auto _ : state)
    state.SetIterationTime(TimeProcess(
        {TALLGRASS_BINARY, "--level", "1", "--frames", "1", "--data-dir", dir.path().string()}));
}
BENCHMARK(BM_StartupLevel1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The whole first mission in the window, played by the automatic player at fixed 1/60 s
// frames: the objective screen, looking round, the raised scope, the slow-motion bullet and
// the results. The time is the mean frame; the counters give the frame time below which 50 and
// 95 of every 100 frames stay, and the slowest.
void BM_Level1Mission(benchmark::State& state) {
  std::vector<double> frames;
  for (auto _ : state) {
    WindowedGame g;
    if (!g.Start("Level1", true, true)) {
      state.SkipWithError("Level1 did not start");
      return;
    }
    double total = 0;
    while (!g.app->runtime().quitRequested && frames.size() < 5000) {
      const auto start = std::chrono::steady_clock::now();
      g.app->Frame(1.0f / 60);
      const double s =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      frames.push_back(s);
      total += s;
    }
    state.SetIterationTime(total / static_cast<double>(std::max<std::size_t>(frames.size(), 1)));
  }
  std::sort(frames.begin(), frames.end());
  auto at = [&](double q) {
    return frames.empty()
               ? 0
               : frames[static_cast<std::size_t>(q * static_cast<double>(frames.size() - 1))] * 1e3;
  };
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["p50_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["max_ms"] = at(1.0);
}
BENCHMARK(BM_Level1Mission)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The same mission headless, as `tallgrass --headless --level 1 --autoplay` plays it, on one
// core (the thread is pinned for the run): simulated frames per second, start-up left out.
void BM_HeadlessLevel1Autoplay(benchmark::State& state) {
  cpu_set_t old, one;
  sched_getaffinity(0, sizeof old, &old);
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  double seconds = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    WindowedGame g;
    if (!g.Start("Level1", true, true, true)) {
      state.SkipWithError("Level1 did not start");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    std::int64_t n = 0;
    while (!g.app->runtime().quitRequested && n < 20000) {
      g.app->Frame(1.0f / 60);
      ++n;
    }
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    seconds += s;
    frames += n;
  }
  sched_setaffinity(0, sizeof old, &old);
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["frames_per_s"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
}
BENCHMARK(BM_HeadlessLevel1Autoplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Peak resident memory of a fresh process, in MiB.
double PeakMiB(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
}

void BM_PeakMemoryBareWindow(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) peak = PeakMiB({TALLGRASS_BARE});
  state.counters["MiB"] = peak;
}
// The first mission in the window from start to results and the ad after them, as a player
// meets it: 12 s of running time (the automatic player wins at about 6 s; the ad closes at about
// 13 s, when the menus and their first-run movie would follow).
void BM_PeakMemoryLevel1(benchmark::State& state) {
  TempDir dir;
  double peak = 0;
  for (auto _ : state)
    peak = PeakMiB({TALLGRASS_BINARY, "--level", "1", "--autoplay", "--seconds", "12", "--data-dir",
                    dir.path().string()});
  state.counters["MiB"] = peak;
}
BENCHMARK(BM_PeakMemoryBareWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryLevel1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps the medians (or the single runs) to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  std::map<std::string, std::map<std::string, double>> counters;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      std::string name = r.run_name.function_name;
      if (r.run_type == Run::RT_Iteration && times.count(name) && r.repetitions > 1) continue;
      times[name] = r.GetAdjustedRealTime();
      for (const auto& [k, c] : r.counters) counters[name][k] = c.value;
    }
  }
  // A counter in the time unit of `reference` (milliseconds for the frames).
  double Counter(const std::string& name, const std::string& counter) {
    return counters.count(name) && counters[name].count(counter) ? counters[name][counter] : 0;
  }
};

// Pictures to compare by eye before and after a change, at fixed 1/60 s frames so that two
// builds draw the same moments: the Showcase, the animal test scene, and Level1 played by the
// automatic player (looking out, turning towards a deer, through the raised scope).
int WriteShots(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  struct Shot {
    const char* scene;
    bool autoplay;
    std::vector<std::pair<int, const char*>> at;  // frame, file name
  };
  const Shot shots[] = {{"Showcase", false, {{60, "showcase"}}},
                        {"AnimalTest", false, {{60, "animaltest"}}},
                        {"Level1",
                         true,
                         {{20, "level1-objective"},
                          {150, "level1"},
                          {220, "level1-scope"},
                          {300, "level1-bullet"},
                          {560, "level1-results"}}}};
  int failures = 0;
  for (const Shot& shot : shots) {
    WindowedGame g;
    if (!g.Start(shot.scene, shot.autoplay, shot.autoplay)) return 1;
    engine::Application& app = *g.app;
    auto* renderer = app.runtime().Get<engine::Renderer>();
    renderer->SetCapture(true);
    int frame = 0;
    for (const auto& [n, name] : shot.at) {
      while (frame < n) {
        app.Frame(1.0f / 60);
        ++frame;
      }
      const auto file = dir / (std::string(name) + ".png");
      if (renderer->WriteScreenshot(file))
        std::printf("%s\n", file.c_str());
      else
        ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool shots = argc > 2 && std::strcmp(argv[1], "--shots") == 0;
  std::unique_ptr<support::Xvfb> server;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    server = std::make_unique<support::Xvfb>(1280, 720);
    if (!server->ok()) {
      std::fprintf(stderr, "bench_render: no display and no Xvfb (%s)\n", server->error().c_str());
      return 1;
    }
    ::setenv("DISPLAY", server->display().c_str(), 1);
  }
  ::setenv("SDL_VIDEODRIVER", "x11", 0);
  if (shots) return WriteShots(argv[2]);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto show = [](const char* what, double a, double b, const char* goal) {
    if (a <= 0 || b <= 0) return;
    std::printf("%-52s %6.2fx  (%.3g against %.3g; goal %s)\n", what, a / b, a, b, goal);
  };
  auto time = [&](const char* name) {
    return reporter.times.count(name) ? reporter.times[name] : 0;
  };
  const double bare = time("BM_BareFrame");
  std::printf("\nSide by side with the bare SDL2 + OpenGL program of this run:\n");
  show("Showcase frame / bare frame (ms)", time("BM_ShowcaseFrame"), bare, "<= 3x");
  show("Level1 frame in active play / bare frame (ms)", time("BM_Level1Frame"), bare, "<= 4x");
  show("Level1 mission, mean frame / bare frame (ms)", time("BM_Level1Mission"), bare, "<= 4x");
  show("Level1 mission, 95th percentile frame / bare (ms)",
       reporter.Counter("BM_Level1Mission", "p95_ms"), bare, "<= 4x");
  show("Level1 mission, slowest frame / bare (ms)", reporter.Counter("BM_Level1Mission", "max_ms"),
       bare, "none");
  show("start-up to the first shown frame, Showcase / bare (ms)", time("BM_StartupShowcase"),
       time("BM_StartupBareWindow"), "<= 1.3x");
  show("start-up to the first shown frame, Level1 / bare (ms)", time("BM_StartupLevel1"),
       time("BM_StartupBareWindow"), "<= 1.3x");
  show("peak memory, Level1 mission in the window / bare (MiB)",
       reporter.Counter("BM_PeakMemoryLevel1", "MiB"),
       reporter.Counter("BM_PeakMemoryBareWindow", "MiB"), "under 120 MiB");
  if (const double fps = reporter.Counter("BM_HeadlessLevel1Autoplay", "frames_per_s"); fps > 0)
    std::printf("%-52s %8.0f  (goal >= 8000)\n",
                "headless Level1 autoplay, simulated frames/s, one core", fps);
  benchmark::Shutdown();
  return 0;
}
