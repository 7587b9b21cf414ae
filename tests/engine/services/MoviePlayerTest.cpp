// The first-run movie: the generated OrvSplash.mp4 played full screen, headless for its length
// in simulated time, cancelled by a tap or a key, and a missing or broken file as one line.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/services/FfmpegLibraries.h"
#include "engine/services/MoviePlayer.h"
#include "support/Harness.h"
#include "support/Xvfb.h"

namespace {
using engine::MoviePlayer;

// Counts newlines, so a log of one complete message gives 1.
int Lines(const std::string& log) {
  return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

// Loads a scene with a single object and runs one frame, so that a movie starts over a game
// already running.
void Menu(support::Harness& h) {
  h.BuildScene("Menu", [](engine::Scene& s) { s.CreateObject("Menu"); });
  h.Step();
}

// FFmpeg's decoding library is mapped into this process.
bool DecoderLoaded() {
  // Linux lists the files mapped into a process here by path, so the library's name is found for
  // as long as it stays loaded.
  std::ifstream maps("/proc/self/maps");
  const std::string all{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
  return all.find("libavcodec") != std::string::npos;
}

// Looks for the backdrop: a command at the movie's draw order, at least 1280 by 720, with no red
// in its colour. It reads whatever commands have gathered, so callers clear them before the frame
// they want to judge.
bool MovieCoversTheScreen() {
  for (const auto& c : engine::Draw2D::Commands())
    if (c.order == MoviePlayer::kOrder && c.rect.w >= 1280 && c.rect.h >= 720 && c.color.r == 0)
      return true;
  return false;
}

TEST(MoviePlayer, PlaysForItsLengthHeadlessHoldingTheGameAndEnds) {
  support::Harness h;
  Menu(h);
  // The game's clock is noted before the start, to be compared once the movie has ended.
  const float gameTime = engine::Time::time();
  ASSERT_TRUE(MoviePlayer::PlayFullScreen("OrvSplash.mp4"));
  EXPECT_TRUE(MoviePlayer::IsPlaying());
  EXPECT_EQ(h.runtime().suspended, 1);
  const MoviePlayer& player = *MoviePlayer::Instance();
  EXPECT_NEAR(player.duration(), 4.0, 0.05);
  EXPECT_EQ(player.frame(), nullptr) << "headless decodes nothing beyond the first check";
  EXPECT_TRUE(DecoderLoaded());

  int frames = 0;
  // The limit of 1000 frames makes a movie that never ends fail the count below instead of hanging
  // the test.
  while (MoviePlayer::IsPlaying() && frames < 1000) {
    engine::Draw2D::Clear();
    h.Step();
    ++frames;
    if (frames == 10) {
      EXPECT_TRUE(MovieCoversTheScreen());
    }
  }
  // 4 s times 60 frames per second is 240; the one frame of slack allows for a length that is not
  // exactly four seconds.
  EXPECT_NEAR(frames, 240, 1) << "four seconds of 1/60 s frames";
  EXPECT_EQ(h.runtime().suspended, 0);
  // Unloading is checked only where the engine's constant says that the libraries can be unloaded.
  if (engine::kFfmpegUnloads) {
    EXPECT_FALSE(DecoderLoaded()) << "FFmpeg's libraries go with the movie";
  }
  EXPECT_FLOAT_EQ(engine::Time::time(), gameTime) << "the game's clock stood still";
  h.Step();
  EXPECT_GT(engine::Time::time(), gameTime) << "and runs again after it";
  engine::Draw2D::Clear();
  h.Step();
  EXPECT_FALSE(MovieCoversTheScreen());
}

TEST(MoviePlayer, ATapOrAKeyEndsItAndTheGameNeverSeesThePress) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "key" : "tap");
    support::Harness h;
    Menu(h);
    ASSERT_TRUE(MoviePlayer::PlayFullScreen("OrvSplash.mp4"));
    // Half a second in, so the elapsed time checked at the end stays under one second only if the
    // press cut the movie short.
    h.Step(30);
    auto& in = engine::Input::Script();
    if (key) {
      in.KeyDown(engine::Key::Space);
      h.Step();
      in.KeyUp(engine::Key::Space);
    } else {
      in.TouchDown(0, {640, 360});
      h.Step();
      in.TouchUp(0, {640, 360});
    }
    // Read after the frame of the press and before that of the release, so any game time passing
    // during the release would show.
    const float gameTime = engine::Time::time();
    h.Step();  // the release: the movie ends, held through this frame
    EXPECT_FLOAT_EQ(engine::Time::time(), gameTime);
    h.Step();
    EXPECT_FALSE(MoviePlayer::IsPlaying());
    EXPECT_EQ(h.runtime().suspended, 0);
    EXPECT_GT(engine::Time::time(), gameTime);
    EXPECT_LT(MoviePlayer::Instance()->elapsed(), 1.0);
  }
}

// Only a press that begins during the movie may end it. The key is already down when the movie
// starts, so its release is ignored; a full press and release afterwards does end it.
TEST(MoviePlayer, ThePressThatStartedItDoesNotEndItWhenItLifts) {
  support::Harness h;
  Menu(h);
  engine::Input::Script().KeyDown(engine::Key::Return);  // Enter on the menu's focused button
  h.Step();
  ASSERT_TRUE(MoviePlayer::PlayFullScreen("OrvSplash.mp4"));
  engine::Input::Script().KeyUp(engine::Key::Return);
  h.Step(3);
  EXPECT_TRUE(MoviePlayer::IsPlaying());
  engine::Input::Script().KeyDown(engine::Key::Return);
  h.Step();
  engine::Input::Script().KeyUp(engine::Key::Return);
  h.Step(2);
  EXPECT_FALSE(MoviePlayer::IsPlaying()) << "a new press does";
}

TEST(MoviePlayer, AMissingOrBrokenFileIsOneLineAndNoMovie) {
  support::TempDir dir;
  support::Harness h;  // sets the asset folders
  Menu(h);
  {
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the player opens it.
    std::ofstream(dir.path() / "Garbage.mp4") << "this is not a movie, only some text\n";
    // The real movie cut in half: its index (written last) is gone.
    const auto real = engine::Resources::Resolve("OrvSplash.mp4", {""});
    ASSERT_TRUE(real) << "the build generates OrvSplash.mp4";
    std::ifstream in(*real, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::ofstream(dir.path() / "Cut.mp4", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(dir.path() / "Empty.mp4");
  }
  // The temporary folder is added after the existing roots, so the real assets are still found
  // first. The second copy, taken before the change, is what gets restored at the end.
  auto roots = engine::Resources::Roots();
  roots.push_back(dir.path());
  const auto saved = engine::Resources::Roots();
  engine::Resources::SetRoots(roots);
  // The last name does lead to a movie file name, but by climbing out of the asset folder, and it
  // must be refused like the others.
  for (const char* file :
       {"Missing.mp4", "Garbage.mp4", "Cut.mp4", "Empty.mp4", "../OrvSplash.mp4"}) {
    SCOPED_TRACE(file);
    engine::Log::StartCapture();
    // A refusal must leave nothing behind: one log line naming the file, no movie playing, the
    // game not suspended and no backdrop in the next frame.
    EXPECT_FALSE(MoviePlayer::PlayFullScreen(file));
    const std::string log = engine::Log::StopCapture();
    EXPECT_EQ(Lines(log), 1) << log;
    EXPECT_NE(log.find(std::string("movie: cannot play ") + file), std::string::npos) << log;
    EXPECT_FALSE(MoviePlayer::IsPlaying());
    EXPECT_EQ(h.runtime().suspended, 0);
    engine::Draw2D::Clear();
    h.Step();
    EXPECT_FALSE(MovieCoversTheScreen());
  }
  // The checks inside the loop do not leave the test when they fail, so the roots are put back in
  // either case.
  engine::Resources::SetRoots(saved);
}

TEST(MoviePlayer, StopEndsItAndASecondRequestWhilePlayingIsRefused) {
  support::Harness h;
  Menu(h);
  ASSERT_TRUE(MoviePlayer::PlayFullScreen("OrvSplash.mp4"));
  engine::Log::StartCapture();
  // The refused request logs one line and leaves the first movie as it was, still holding the game
  // until Stop.
  EXPECT_FALSE(MoviePlayer::PlayFullScreen("OrvSplash.mp4"));
  EXPECT_EQ(Lines(engine::Log::StopCapture()), 1);
  h.Step(5);
  // Stop takes effect at once: the movie is over and the game released without another frame.
  MoviePlayer::Stop();
  EXPECT_FALSE(MoviePlayer::IsPlaying());
  EXPECT_EQ(h.runtime().suspended, 0);
}

// In a window the frames are decoded into the streaming texture as real time reaches them.
TEST(MoviePlayer, WindowedFramesFollowTheClockAndShowTheTitleOverTheSunrise) {
  // Needs a virtual display server, so the test is skipped, not failed, on a machine without one.
  if (support::FindOnPath("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not on PATH";
  support::Xvfb server(1280, 720);
  ASSERT_TRUE(server.ok()) << server.error();
  support::UseServer(server);
  support::TempDir dir;
  engine::Log::SetQuiet(true);
  engine::AppOptions o;
  o.dataDir = dir.path();
  o.screenshot = dir.path() / "movie.png";
  {
    // The application lives only in this block, so it is gone before the picture is examined; the
    // options and the screenshot file outlast it.
    engine::Application app(o);
    ASSERT_TRUE(app.SetUpPlatform());
    app.runtime().scenes().RegisterBuilder("Menu",
                                           [](engine::Scene& s) { s.CreateObject("Menu"); });
    app.runtime().scenes().LoadNow("Menu");
    app.Frame(1.0f / 60);
    ASSERT_TRUE(MoviePlayer::PlayFullScreen("OrvSplash.mp4"));
    const MoviePlayer& player = *MoviePlayer::Instance();
    // Unlike the headless run, a window has its first frame decoded as soon as the movie starts.
    ASSERT_NE(player.frame(), nullptr);
    EXPECT_EQ(player.frame()->width(), 960);
    EXPECT_EQ(player.frame()->height(), 540);
    // 2.5 s of frames at 25 per second: the movie's 30 frames per second are decoded as due.
    for (int i = 0; i < 63; ++i) app.Frame(1.0f / 25);
    EXPECT_TRUE(MoviePlayer::IsPlaying());
    // 63 frames of 0.04 s make 2.52 s; times 30 that is 75.6, cut to 75, plus the first frame
    // shown at the start gives 76, give or take one.
    EXPECT_NEAR(player.framesShown(), 1 + static_cast<int>(2.52 * 30), 1);
    auto* renderer = app.runtime().Get<engine::Renderer>();
    ASSERT_TRUE(renderer->WriteScreenshot(o.screenshot));
    // About 1.48 s remain, or 37 frames at this rate, so 50 are enough and still bound the loop.
    for (int i = 0; i < 50 && MoviePlayer::IsPlaying(); ++i) app.Frame(1.0f / 25);
    EXPECT_FALSE(MoviePlayer::IsPlaying());
    EXPECT_EQ(app.runtime().suspended, 0);
  }
  int w = 0, h = 0, n = 0;
  // Turns flipping off for this thread, so row 0 is the top of the screen, as the regions below
  // assume.
  stbi_set_flip_vertically_on_load_thread(0);
  unsigned char* px = stbi_load(o.screenshot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  // Averages each colour channel over a rectangle whose right and bottom edges are excluded. Means
  // over wide areas do not hang on single pixels changed by compression or scaling.
  auto mean = [&](int x0, int y0, int x1, int y1) {
    double s[3] = {0, 0, 0};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) s[c] += px[(y * w + x) * 3 + c];
    const double count = static_cast<double>((x1 - x0) * (y1 - y0));
    return std::array<double, 3>{s[0] / count, s[1] / count, s[2] / count};
  };
  const auto sky = mean(0, 0, 1280, 60);        // the sky, top of the screen
  const auto glow = mean(780, 330, 920, 420);   // beside the sun, low in the sky
  const auto ground = mean(0, 640, 1280, 720);  // the dark land and grass
  const auto title = mean(300, 140, 980, 250);  // the gold letters
  EXPECT_GT(glow[0], 150) << "a warm sunrise";
  // Brightness alone would also fit a white sky; red well above blue is what makes it warm.
  EXPECT_GT(glow[0], glow[2] + 40);
  EXPECT_LT(ground[0] + ground[1] + ground[2], 150) << "dark grass in silhouette";
  // Gold is strong in red and green, so only those two channels are compared with the sky.
  EXPECT_GT(title[0] + title[1], sky[0] + sky[1] + 60) << "the title is brighter than the sky";
  if (const char* keep = std::getenv("TALLGRASS_TEST_SHOTS"))
    std::filesystem::copy_file(o.screenshot, std::filesystem::path(keep) / "movie.png",
                               std::filesystem::copy_options::overwrite_existing);
  stbi_image_free(px);
}

}  // namespace
