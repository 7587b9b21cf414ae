// Costs of the UI and input layers per frame: hit tests, queueing a canvas, a whole frame with
// a finger dragging over a menu, and reading the devices with the shipped bindings.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Resources.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// A headless game showing a menu of `buttons` labelled buttons in a grid on one canvas.
struct Menu {
  // The menu is built by the time the constructor returns, because LoadNow runs the registered
  // builder; the raycast and canvas benchmarks rely on this, as they never run a frame. The button
  // count is captured by value, so the builder does not depend on the constructor's argument
  // staying alive.
  explicit Menu(int buttons) {
    engine::Log::SetQuiet(true);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir =
        std::filesystem::temp_directory_path() / ("tallgrass-bench-" + std::to_string(::getpid()));
    app = std::make_unique<engine::Application>(o);
    app->SetUpPlatform();
    app->runtime().scenes().RegisterBuilder("menu", [buttons](engine::Scene& s) {
      engine::GameObject* root = s.CreateObject("Canvas");
      root->AddComponent<engine::Canvas>();
      const int cols = 20;
      for (int i = 0; i < buttons; ++i) {
        engine::GameObject* b = s.CreateObject("Button" + std::to_string(i), &root->transform());
        auto* rt = b->AddComponent<engine::RectTransform>();
        // Column is i % 20 and row is i / 20. Button 45 is in column 5, row 2, so its position is
        // x = 40 + 62 * 5 = 350 and y = 30 + 32 * 2 = 94. Steps of 62 and 32 leave 2 units between
        // the 60 by 30 buttons.
        rt->SetFixed({0, 0}, {60, 30},
                     {40.0f + 62.0f * static_cast<float>(i % cols),
                      30.0f + 32.0f * static_cast<float>(i / cols)});
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>();
        engine::GameObject* label = s.CreateObject("Label", &b->transform());
        label->AddComponent<engine::RectTransform>()->SetStretch();
        label->AddComponent<engine::Text>()->text = "Level " + std::to_string(i + 1);
      }
    });
    app->runtime().scenes().LoadNow("menu");
  }
  ~Menu() {
    // The application is released before its data folder is deleted. The path is built again from
    // the process id, which gives the same folder as in the constructor.
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("tallgrass-bench-" + std::to_string(::getpid())),
        ec);
  }
  std::unique_ptr<engine::Application> app;
};

void BM_Raycast(benchmark::State& state) {
  Menu menu(static_cast<int>(state.range(0)));
  engine::EventSystem* es = engine::EventSystem::Current();
  float x = 0;
  for (auto _ : state) {
    // The test point sweeps along one horizontal line, so hits and misses are mixed. The first
    // value above 1280 is still tested, then the next pass starts again from 0.
    x = x > 1280 ? 0 : x + 7.3f;
    benchmark::DoNotOptimize(es->Raycast({x, 200}));
  }
}
BENCHMARK(BM_Raycast)->Arg(25)->Arg(100)->Arg(400);

void BM_CanvasDraw(benchmark::State& state) {
  Menu menu(static_cast<int>(state.range(0)));
  const auto* canvas = engine::SceneManager::activeScene().FindObjectOfType<engine::Canvas>();
  for (auto _ : state) {
    // Without the clear, commands from earlier passes would pile up and the reported size would no
    // longer be that of one canvas.
    engine::Draw2D::Clear();
    canvas->Draw();
    benchmark::DoNotOptimize(engine::Draw2D::Commands().size());
  }
}
BENCHMARK(BM_CanvasDraw)->Arg(25)->Arg(100)->Arg(400);

void BM_FrameWithDrag(benchmark::State& state) {
  Menu menu(static_cast<int>(state.range(0)));
  float x = 100;
  bool down = false;
  for (auto _ : state) {
    auto& script = engine::Input::Script();
    // Each frame gets exactly one touch event. The finger goes down at x = 100, moves 5 units a
    // frame until x is 1205, then lifts and x returns to 100. That is 1 press, 221 moves and 1
    // lift, a cycle of 223 frames.
    if (!down) {
      script.TouchDown(0, {x, 100});
      down = true;
    } else if (x > 1200) {
      script.TouchUp(0, {x, 100});
      down = false;
      x = 100;
    } else {
      x += 5;
      script.TouchMove(0, {x, 100});
    }
    menu.app->Frame(1.0f / 60);
  }
}
BENCHMARK(BM_FrameWithDrag)->Arg(25)->Arg(100)->Arg(400);

void BM_InputFrame(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::InputSystem in(true,
                         std::filesystem::path(TALLGRASS_ASSETS_DIR) / "config" / "input.json");
  in.script().TouchDown(0, {10, 10});
  in.script().TouchDown(1, {500, 500});
  float t = 0;
  for (auto _ : state) {
    // Both fingers stay down and move towards each other's side, one unit a pass. After t = 401
    // the counter restarts, so finger 0 jumps from x = 411 back to 11 and finger 1 from 99 to 499.
    t += 1;
    in.script().TouchMove(0, {10 + t, 10});
    in.script().TouchMove(1, {500 - t, 500});
    in.BeginFrame();
    benchmark::DoNotOptimize(in.axis("Horizontal"));
    if (t > 400) t = 0;
  }
}
BENCHMARK(BM_InputFrame);

}  // namespace

// Memory of the glyph atlas once the game's characters have been drawn in both weights at the
// sizes its screens use, from the store's figure labels (17 px) to the house ad's title (84 px
// at 1080 lines: 126 px). Counters: the atlas's size, bytes a pixel, and KiB on the CPU (at the
// growth's peak and after the frame) and, with the mip level, on the GPU after the frame.
void BM_GlyphAtlasMemory(benchmark::State& state) {
  std::string text;
  for (char c = ' '; c <= '~'; ++c) text += c;
  for (auto _ : state)
    for (bool bold : {false, true})
      for (float size : {17.0f, 28.0f, 48.0f, 84.0f, 126.0f}) {
        engine::TextStyle style;
        style.bold = bold;
        style.size = size;
        benchmark::DoNotOptimize(engine::LayoutText(text, {0, 0, 100000, 200}, style));
      }
  engine::GlyphAtlas& atlas = engine::GlyphAtlas::Get();
  // Within the frame that grew it, the outgrown images are still held; once drawn, only the
  // current one is.
  state.counters["peak_cpu_KiB"] = static_cast<double>(atlas.bytes()) / 1024;
  atlas.ReleaseOutgrown();
  const double cpu = static_cast<double>(atlas.bytes());
  state.counters["width"] = atlas.texture()->width();
  state.counters["height"] = atlas.texture()->height();
  const engine::Texture& image = *atlas.texture();
  state.counters["bytes_per_px"] =
      static_cast<double>(image.pixels().size()) / (image.width() * image.height());
  state.counters["cpu_KiB"] = cpu / 1024;
  state.counters["gpu_KiB"] = cpu * 1.25 / 1024;
}
BENCHMARK(BM_GlyphAtlasMemory)->Iterations(1);

BENCHMARK_MAIN();
