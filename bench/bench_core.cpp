// Costs of the engine core: one frame of a large scene, a template copy, store reads and a
// durable save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/app/Application.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/io/Store.h"

namespace {

class Empty : public engine::Component {
 public:
  // Counting gives Update a visible effect at the cost of one increment, so the frame figure is
  // mostly the engine's own work of reaching 3,000 components.
  int ticks = 0;
  void Update() override { ++ticks; }
};

// Holds one field of each kind a template copy has to deal with: plain numbers, a string and a
// reference to another object.
class Carrier : public engine::Component {
 public:
  int a = 1;
  float b = 2;
  std::string c = "three";
  engine::Ref<engine::GameObject> link;
};

// The initialiser runs the registration during static initialisation, before any benchmark starts.
// Fields are listed by hand, so a new member of Carrier needs its own line here to be described to
// the engine.
const bool registered =
    engine::Register<Carrier>("BenchCarrier", [](engine::TypeBuilder<Carrier>& t) {
      t.Field("a", &Carrier::a);
      t.Field("b", &Carrier::b);
      t.Field("c", &Carrier::c);
      t.Field("link", &Carrier::link);
    });

std::filesystem::path TempData() {
  auto p = std::filesystem::temp_directory_path() /
           ("tallgrass-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(p);
  return p;
}

struct App {
  // Initialised before the constructor body, which passes the folder to the application. The
  // destructor resets the application explicitly, because the folder must be deleted after it.
  std::filesystem::path data = TempData();
  std::unique_ptr<engine::Application> app;
  App() {
    engine::Log::SetQuiet(true);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = data;
    app = std::make_unique<engine::Application>(o);
    app->SetUpPlatform();
  }
  ~App() {
    app.reset();
    std::filesystem::remove_all(data);
  }
};

// One frame of a scene of 1,000 objects with 3 components each (empty Update).
void BM_FrameOf1000Objects(benchmark::State& state) {
  App a;
  a.app->runtime().scenes().RegisterBuilder("bench", [](engine::Scene& s) {
    for (int i = 0; i < 1000; ++i) {
      auto* g = s.CreateObject("o" + std::to_string(i));
      for (int k = 0; k < 3; ++k) g->AddComponent<Empty>();
    }
  });
  a.app->runtime().scenes().LoadNow("bench");
  // One frame runs untimed, so work done only on the first frame after loading stays out of the
  // measurement.
  a.app->Frame(1.0f / 60);
  for (auto _ : state) a.app->Frame(1.0f / 60);
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

// Instantiate a 30-object template carrying 40 components, then destroy it at frame end.
void BM_Instantiate30Objects40Components(benchmark::State& state) {
  App a;
  engine::Scene templates("templates", true);
  auto* root = templates.CreateObject("root");
  std::vector<engine::GameObject*> all{root};
  // Builds a binary tree: object i hangs under object (i - 1) / 2, which already exists because
  // that index is smaller than i. Objects 1 and 2 go under the root, 5 under 2 and 29 under 14.
  for (int i = 1; i < 30; ++i)
    all.push_back(templates.CreateObject("n" + std::to_string(i), &all[(i - 1) / 2]->transform()));
  // Forty components over thirty objects give the first ten two each and the rest one. Each link
  // points inside the same tree: i = 4 links object 4 to object 28, and i = 5 links object 5 to
  // itself, since 35 % 30 = 5.
  for (int i = 0; i < 40; ++i) all[i % 30]->AddComponent<Carrier>()->link = all[(i * 7) % 30];
  a.app->runtime().scenes().RegisterBuilder("bench", [](engine::Scene&) {});
  a.app->runtime().scenes().LoadNow("bench");
  engine::Scene& s = engine::SceneManager::activeScene();
  for (auto _ : state) {
    engine::GameObject* copy = s.Instantiate(*root);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    // The copy is destroyed at once with the timer paused, so only Instantiate is measured and the
    // scene does not grow from pass to pass.
    s.DestroyImmediate(*copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate30Objects40Components)->Unit(benchmark::kMicrosecond);

void BM_StoreReadFromMemory(benchmark::State& state) {
  App a;
  engine::Store& s = a.app->store();
  s.SetInt("totalcash", 100);
  for (auto _ : state) benchmark::DoNotOptimize(s.GetInt("totalcash"));
}
BENCHMARK(BM_StoreReadFromMemory);

// Save of 20 changed keys with a durable commit (the disk's sync dominates).
void BM_StoreSave20Keys(benchmark::State& state) {
  App a;
  engine::Store& s = a.app->store();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The round number gives all twenty keys a value different from the previous pass, so each
    // timed Save has changes to write. Setting them happens with the timer paused.
    for (int k = 0; k < 20; ++k) s.SetInt("key" + std::to_string(k), round);
    ++round;
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.Save());
  }
}
BENCHMARK(BM_StoreSave20Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
