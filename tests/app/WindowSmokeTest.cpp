#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <set>

#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlEvents.h"
#include "support/Harness.h"
#include "support/Xvfb.h"
#include "support/XvfbSuite.h"

namespace {

class WindowSmokeTest : public support::XvfbSuite<WindowSmokeTest> {
 protected:
  static std::vector<std::string> Env() {
    std::vector<std::string> env = {"DISPLAY=" + server_->display(), "SDL_VIDEODRIVER=x11",
                                    "LIBGL_ALWAYS_SOFTWARE=1"};
    // Under the sanitizers a windowed game's leak report holds only the GL driver's
    // allocations, from a module already unloaded at exit (no suppression can name it), and
    // tracing every driver allocation to suppress it is too slow: leaks are checked in the
    // test processes; the game still runs with the memory checks.
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
      env.push_back(std::string("ASAN_OPTIONS=") + asan +
                    ":detect_leaks=0:fast_unwind_on_malloc=1");
    return env;
  }
};

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // Mean colour of the rows from `y0` to `y1` (fractions of the height, from the top).
  std::array<double, 3> Mean(double y0, double y1) const {
    std::array<double, 3> sum{};
    long n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = 0; x < w; ++x, ++n)
        for (int c = 0; c < 3; ++c) sum[c] += rgb[static_cast<std::size_t>((y * w + x) * 3 + c)];
    for (double& s : sum) s /= static_cast<double>(std::max(n, 1L));
    return sum;
  }
};

TEST_F(WindowSmokeTest, ShowcaseScreenshotShowsTheScene) {
  support::TempDir dir;
  const auto shot = dir.path() / "showcase.png";
  const support::ProcessResult run =
      support::RunProcess({TALLGRASS_BINARY, "--scene", "Showcase", "--frames", "30",
                           "--screenshot", shot.string(), "--data-dir", dir.path().string()},
                          Env(), 120);
  ASSERT_FALSE(run.timedOut) << run.output;
  ASSERT_EQ(run.exitCode, 0) << run.output;
  Picture p;
  int channels = 0;
  stbi_set_flip_vertically_on_load_thread(0);
  unsigned char* data = stbi_load(shot.c_str(), &p.w, &p.h, &channels, 3);
  ASSERT_NE(data, nullptr) << "no readable PNG at " << shot << "\n" << run.output;
  p.rgb.assign(data, data + static_cast<std::size_t>(p.w * p.h * 3));
  stbi_image_free(data);
  EXPECT_EQ(p.w, 1280);
  EXPECT_EQ(p.h, 720);

  // A drawn scene has shading, fog and detail: many distinct colours, not a cleared frame.
  std::set<int> colours;
  for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3)
    colours.insert((p.rgb[i] >> 2) << 12 | (p.rgb[i + 1] >> 2) << 6 | (p.rgb[i + 2] >> 2));
  EXPECT_GT(colours.size(), 500u);
  // Sky above (blue strongest), meadow below (green strongest).
  const auto sky = p.Mean(0.0, 0.15), ground = p.Mean(0.8, 1.0);
  EXPECT_GT(sky[2], sky[0] + 20) << "sky " << sky[0] << " " << sky[1] << " " << sky[2];
  EXPECT_GT(sky[2], 150);
  EXPECT_GT(ground[1], ground[0]) << "ground " << ground[0] << " " << ground[1] << " " << ground[2];
  EXPECT_GT(ground[1], ground[2] + 30);
}

TEST_F(WindowSmokeTest, WindowEventsReachTheRuntimeAndListeners) {
  support::TempDir dir;
  const auto window = OpenWindow(800, 450, dir.path());
  ASSERT_NE(window, nullptr);
  engine::Application& app = *window;
  engine::Runtime& rt = app.runtime();
  ASSERT_NE(rt.Get<engine::Window>(), nullptr);
  ASSERT_NE(rt.Get<engine::Renderer>(), nullptr);
  EXPECT_FALSE(rt.Get<engine::Renderer>()->headless());
  EXPECT_EQ(rt.screenSize, engine::Vec2(800, 450));
  ASSERT_TRUE(app.frameClock);
  EXPECT_GE(app.frameClock(), 0.0f);

  // Let the server's own start-up events (map, expose, focus) arrive and pass first.
  for (int i = 0; i < 5; ++i) {
    SDL_Delay(40);
    app.Frame(1.0f / 60);
  }
  std::vector<Uint32> seen;
  const int id = engine::SdlEvents::Add([&](const SDL_Event& e) { seen.push_back(e.type); });
  auto push = [](Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  };
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  app.Frame(1.0f / 60);
  EXPECT_FALSE(rt.focused);
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  app.Frame(1.0f / 60);
  EXPECT_TRUE(rt.focused);
  EXPECT_FALSE(rt.quitRequested);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  app.Frame(1.0f / 60);
  EXPECT_TRUE(rt.quitRequested);
  engine::SdlEvents::Remove(id);
  EXPECT_GE(std::count(seen.begin(), seen.end(), static_cast<Uint32>(SDL_WINDOWEVENT)), 2);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<Uint32>(SDL_QUIT)), 1);
}

TEST(WindowFailureTest, NoDisplayGivesAMessageAndAFailingExit) {
  support::TempDir dir;
  const support::ProcessResult run = support::RunProcess(
      {TALLGRASS_BINARY, "--scene", "Showcase", "--frames", "2", "--data-dir", dir.path().string()},
      {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"}, 60);
  ASSERT_FALSE(run.timedOut);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("window: "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

}  // namespace
