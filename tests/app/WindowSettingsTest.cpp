// What a windowed run keeps and paces: the frame-rate cap (counted in frames, not timed), the
// window remembered between runs, and the screenshot key.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>

#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Store.h"
#include "engine/services/PlatformHelper.h"
#include "engine/services/ScreenshotKey.h"
#include "support/Harness.h"
#include "support/Xvfb.h"
#include "support/XvfbSuite.h"

namespace {

// Each test opens a real Application on the suite's X server with a data folder of its own. Open
// builds it with a one-object scene, Pump lets window events arrive and be handled, and Placement
// reads the result back from SDL. Tests about remembered settings close one Application and open
// another on the same folder, so just the saved store passes between them.
class WindowSettings : public support::XvfbSuite<WindowSettings> {
 protected:
  void SetUp() override {
    XvfbSuite::SetUp();
    // Without a ready server there is none to point SDL at, so server_ is not dereferenced.
    if (!Ready()) return;
    support::UseServer(*server_);
    engine::Log::SetQuiet(true);
  }
  static std::unique_ptr<engine::Application> Open(engine::AppOptions o) {
    auto app = std::make_unique<engine::Application>(std::move(o));
    // EXPECT, because gtest's ASSERT macros return void and cannot stand in a function that
    // returns a value; after a failed set-up the next lines still run.
    EXPECT_TRUE(app->SetUpPlatform());
    app->runtime().scenes().RegisterBuilder("Empty",
                                            [](engine::Scene& s) { s.CreateObject("Thing"); });
    app->runtime().scenes().LoadNow("Empty");
    return app;
  }
  // Where the window is and how big, as the window manager has it.
  static SDL_Rect Placement(engine::Application& app) {
    SDL_Window* w = app.runtime().Get<engine::Window>()->handle();
    SDL_Rect r{};
    SDL_GetWindowSize(w, &r.w, &r.h);
    SDL_GetWindowPosition(w, &r.x, &r.y);
    return r;
  }
  static void Pump(engine::Application& app, int frames = 5) {
    for (int i = 0; i < frames; ++i) {
      // Window changes are asynchronous under X11: the pause gives the server time to send its
      // events, and the frame after it handles them. Five rounds wait at least 100 ms, while the
      // game is told 1/60 s each time.
      SDL_Delay(20);
      app.Frame(1.0f / 60);
    }
  }
};

TEST_F(WindowSettings, TheCapHoldsTheFrameCountOfARun) {
  for (int cap : {30, 60}) {
    SCOPED_TRACE(cap);
    support::TempDir dir;
    engine::AppOptions o;
    o.dataDir = dir.path();
    o.width = 640;
    o.height = 360;
    o.seconds = 1.0;
    o.fpsCap = cap;
    auto app = Open(o);
    EXPECT_EQ(app->Run(), 0);
    // One second of running time at most `cap` frames, and the first frame's own.
    EXPECT_LE(app->framesRun(), cap + 2);
    // The floor is loose, as slow software drawing may stay far below the cap; it only shows that
    // the run drew frames.
    EXPECT_GE(app->framesRun(), 5);
  }
}

TEST_F(WindowSettings, TheStoredCapIsReadEachFrame) {
  support::TempDir dir;
  engine::AppOptions o;
  o.dataDir = dir.path();
  o.width = 640;
  o.height = 360;
  o.seconds = 1.0;
  auto app = Open(o);
  // Written after Open and with no cap in the options, so a cap read just once at set-up would
  // miss it. At 30 the one-second run may reach 32 frames.
  app->store().SetInt(engine::FrameCap::kKey, 30);
  EXPECT_EQ(app->Run(), 0);
  EXPECT_LE(app->framesRun(), 32);
}

TEST_F(WindowSettings, SizePlaceAndFullScreenAreRememberedBetweenRuns) {
  support::TempDir dir;
  engine::AppOptions o;
  o.dataDir = dir.path();
  {
    auto app = Open(o);
    SDL_Window* w = app->runtime().Get<engine::Window>()->handle();
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Tallgrass");
    SDL_SetWindowSize(w, 900, 500);
    SDL_SetWindowPosition(w, 60, 40);
    // The new size reaches the store through window events, so frames must run before the keys are
    // read.
    Pump(*app, 10);
    EXPECT_EQ(app->store().GetInt(engine::Window::kWidthKey), 900);
    EXPECT_EQ(app->store().GetInt(engine::Window::kHeightKey), 500);
    EXPECT_TRUE(app->store().Save());
  }
  {
    auto app = Open(o);
    const SDL_Rect r = Placement(*app);
    EXPECT_EQ(r.w, 900);
    EXPECT_EQ(r.h, 500);
    // Compared with the stored keys and not with 60 and 40, since a window manager may shift a
    // window from the place asked for.
    EXPECT_EQ(r.x, app->store().GetInt(engine::Window::kXKey));
    EXPECT_EQ(r.y, app->store().GetInt(engine::Window::kYKey));
    EXPECT_FALSE(app->runtime().Get<engine::Window>()->fullscreen());
    app->runtime().Get<engine::Window>()->SetFullscreen(true);
    Pump(*app);
    EXPECT_EQ(app->store().GetInt(engine::Window::kFullscreenKey), 1);
    // Full screen gives the window another size; if that were stored, the 900 by 500 to return to
    // would be lost.
    EXPECT_EQ(app->store().GetInt(engine::Window::kWidthKey), 900) << "the windowed size is kept";
    EXPECT_TRUE(app->store().Save());
  }
  {
    auto app = Open(o);
    EXPECT_TRUE(app->runtime().Get<engine::Window>()->fullscreen());
  }
  // The command line wins over what is remembered.
  o.sizeGiven = true;
  // The store now holds width 900 and full screen on. The two flags mark the options as given,
  // without which fullscreen = false could not be told from an option left out.
  o.fullscreenGiven = true;
  o.width = 700;
  o.height = 400;
  o.fullscreen = false;
  {
    auto app = Open(o);
    EXPECT_EQ(Placement(*app).w, 700);
    EXPECT_FALSE(app->runtime().Get<engine::Window>()->fullscreen());
  }
}

TEST_F(WindowSettings, DamagedWindowKeysAreIgnored) {
  support::TempDir dir;
  {
    // This store is written and closed before the Application opens the folder, so the bad values
    // are there at start-up.
    engine::Store s(dir.path());
    s.SetString(engine::Window::kWidthKey, "wide");
    s.SetInt(engine::Window::kHeightKey, 500);
    s.SetInt(engine::Window::kXKey, 99999);
    s.SetInt(engine::Window::kYKey, 99999);
    // Neither 0 nor 1, so it must not count as on.
    s.SetInt(engine::Window::kFullscreenKey, 3);
    ASSERT_TRUE(s.Save());
  }
  engine::AppOptions o;
  o.dataDir = dir.path();
  auto app = Open(o);
  const SDL_Rect r = Placement(*app);
  EXPECT_EQ(r.w, 1280);
  // The stored height of 500 is valid by itself, but its width is not a number; the size is taken
  // as a pair or not at all, so both fall back to 1280 by 720.
  EXPECT_EQ(r.h, 720);
  EXPECT_LT(r.x, 2000) << "not off every display";
  EXPECT_FALSE(app->runtime().Get<engine::Window>()->fullscreen());
}

TEST_F(WindowSettings, TheScreenshotKeySavesThePictureOrSaysWhyNot) {
  support::TempDir dir;
  engine::AppOptions o;
  o.dataDir = dir.path();
  o.width = 640;
  o.height = 360;
  auto app = Open(o);
  Pump(*app, 2);
  // The key is held over one frame and released over the next, so that a frame sees it pressed.
  engine::Input::Script().KeyDown(engine::Key::F12);
  Pump(*app, 1);
  engine::Input::Script().KeyUp(engine::Key::F12);
  Pump(*app, 1);
  const auto file = app->runtime().Get<engine::ScreenshotKey>()->lastFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.parent_path(), dir.path() / "screenshots");
  int w = 0, h = 0, n = 0;
  // Decoding the file shows that it is a whole picture, not just a name on disk. The 3 asks for
  // RGB output; n receives the file's own channel count.
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  stbi_image_free(px);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  EXPECT_EQ(engine::PlatformHelper::LastToast(),
            "Screenshot saved: screenshots/" + file.filename().string());

  // A file where the folder should be: a notice, no crash, the game goes on.
  std::filesystem::remove_all(dir.path() / "screenshots");
  // The temporary stream closes at the end of the statement, leaving a plain file that keeps a
  // directory of that name from being made.
  std::ofstream(dir.path() / "screenshots") << "in the way";
  app->runtime().Get<engine::ScreenshotKey>()->Request();
  Pump(*app, 2);
  EXPECT_NE(engine::PlatformHelper::LastToast().find("Screenshot not saved"), std::string::npos)
      << engine::PlatformHelper::LastToast();
}

// The same obstacle without a window: the key press must still end in a notice that names the
// folder.
TEST(ScreenshotKey, HeadlessABrokenFolderIsANotice) {
  support::Harness h;
  h.BuildScene("Empty", [](engine::Scene& s) { s.CreateObject("Thing"); });
  std::ofstream(h.dataDir() / "screenshots") << "in the way";
  engine::Input::Script().KeyDown(engine::Key::F12);
  h.Step(2);
  EXPECT_NE(engine::PlatformHelper::LastToast().find("folder"), std::string::npos)
      << engine::PlatformHelper::LastToast();
}

}  // namespace
