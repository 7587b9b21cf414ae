/*
 * Turns the command line into options, builds the game around them and runs it frame by frame to
 * an exit code. RunMain checks the flags, finds the assets and locks the data folder, then creates
 * the Application, sets up the platform and loads the first scene before it hands the object to
 * RunLoop. Step picks the length of a frame and decides whether the run goes on; Frame drives the
 * systems and the active scene in a fixed order. Finish runs the exit calls while runtime and
 * store still exist, then saves.
 */
#include "app/Application.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "app/BuildInfo.h"
#include "app/DataPaths.h"
#include "app/MainLoop.h"
#include "app/Platform.h"
#include "app/RunLimits.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Time.h"
#include "io/Resources.h"
#include "io/SceneLoader.h"
#include "io/Store.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "services/AdService.h"
#include "services/AppInfo.h"
#include "services/PlatformHelper.h"


namespace engine {
namespace {
Application::PlatformSetup& Setup() {
  static Application::PlatformSetup setup;
  return setup;
}
}  // namespace

void Application::SetPlatformSetup(PlatformSetup setup) { Setup() = std::move(setup); }

std::filesystem::path DataFolder(const std::filesystem::path& given) {
  if (!given.empty()) return given;
  // A variable that is set but empty counts as unset. With neither XDG_DATA_HOME nor HOME, the
  // data goes to a folder ending in "-data" under the current directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / AppInfo::Identity().fileName;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / AppInfo::Identity().fileName;
  return std::filesystem::current_path() / (AppInfo::Identity().fileName + "-data");
}

std::string LockDataFolder(const std::filesystem::path& data) {
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  // A folder where no file can be made holds no save to fight over: the game runs, and its
  // first save says that nothing can be kept.
  const std::filesystem::path file = data / (AppInfo::Identity().fileName + ".lock");
  // O_CLOEXEC keeps the descriptor out of programs the game starts; one that inherited it could
  // hold the lock after the game has ended.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close(), which may overwrite errno. Only EWOULDBLOCK means another holder; on
    // other failures the game goes on without a lock.
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? "another game is running on the data folder " + data.string() +
                      " (one game per data folder)"
                : std::string();
  }
  // The descriptor stays open, unreferenced, until the process ends: the lock goes with it,
  // also on a crash.
  return {};
}

// The parameter is moved from in the initialiser list, so the body reads `options_` instead. The
// argument of frameCap_ does too, which works because options_ is declared before frameCap_.
Application::Application(AppOptions options)
    : options_(std::move(options)), frameCap_(options_.fpsCap) {
  const std::filesystem::path data = DataFolder(options_.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  Log::OpenFile(data / (AppInfo::Identity().fileName + ".log"));
  if (Resources::Roots().empty()) DataPaths::Use({});
  Time::Reset();
  Random::Seed(options_.seed);
  store_ = std::make_unique<Store>(data);
  store_->SetSaveFailureNotice([] { PlatformHelper::showToast(kSaveFailedNotice); });
  runtime_ = std::make_unique<Runtime>();
  runtime_->store = store_.get();
  runtime_->dataDir = data;
  runtime_->headless = options_.headless;
  runtime_->screenSize = {static_cast<float>(options_.width), static_cast<float>(options_.height)};
  if (options_.headless) runtime_->screenSize = {1280, 720};
  runtime_->scenes().SetSource([](const std::string& name) { return SceneLoader::LoadScene(name); });
}

Application::~Application() {
  // Scenes go before the systems that serve them, and both before the store.
  runtime_->scenes().UnloadActive();
  runtime_->ClearSystems();
  runtime_.reset();
  store_.reset();
  Log::OpenFile({});
}

bool Application::SetUpPlatform() { return Setup() ? Setup()(*this) : InstallPlatform(*this); }

void Application::PrefetchFirstScene() {
  if (!options_.headless) Texture::Prefetch(SceneLoader::Pictures(options_.scene));
}

bool Application::Start() {
  PrefetchFirstScene();
  return SetUpPlatform() && LoadFirstScene();
}

bool Application::LoadFirstScene() {
  try {
    runtime_->scenes().LoadNow(options_.scene);
  } catch (const LoadError& e) {
    Log::Line(e.what());
    return false;
  }
  return true;
}

void Application::Frame(float realDelta) {
  Runtime& rt = *runtime_;
  SceneManager& scenes = rt.scenes();
  // 1. Input.
  rt.ForEachSystem([](System& s) { s.BeginFrame(); });
  // Returning before Time::BeginFrame leaves out the whole game part, so pending destroys and a
  // pending scene load also wait until `suspended` is back at 0. Step still counts the frame
  // towards --frames.
  if (rt.suspended > 0) {
    // Held in the background (an ad is up): game time stands still, nothing of the game runs;
    // the frozen scene and what covers it are still drawn.
    rt.ForEachSystem([&](System& s) { s.Suspended(realDelta); });
    rt.ForEachSystem([](System& s) { s.Render(); });
    rt.ForEachSystem([](System& s) { s.Present(); });
    return;
  }
  // 2. Time.
  Time::BeginFrame(realDelta);
  // Ends the frame before drawing, EndFrame and ApplyPendingLoad, so the first scene has to be
  // loaded directly, as LoadFirstScene does with LoadNow.
  if (!SceneManager::HasActiveScene()) return;
  Scene& scene = SceneManager::activeScene();
  // 3. Fixed steps of scaled time: FixedUpdate, the physics step, then contacts.
  while (Time::TakeFixedStep()) {
    scene.RunFixedUpdate();
    rt.ForEachSystem([](System& s) { s.FixedStep(Time::kFixedDelta); });
  }
  // 4. Start, the UI event system's presses, clicks and drags, then Update.
  scene.RunStarts();
  rt.ForEachSystem([](System& s) { s.UpdateUI(); });
  scene.RunUpdate();
  // 5. Routines and delayed calls, tweens and clips, LateUpdate.
  scene.RunRoutines();
  scene.RunDelayedCalls();
  rt.ForEachSystem([](System& s) { s.Animate(Time::deltaTime()); });
  scene.RunLateUpdate();
  // 6. Cameras by depth and canvases, the immediate-mode overlay, then show the frame.
  rt.ForEachSystem([](System& s) { s.Render(); });
  scene.RunOnGUI();
  rt.ForEachSystem([](System& s) { s.Present(); });
  // 7. Pending destroys, then a pending scene load.
  scene.FlushDestroys();
  rt.ForEachSystem([](System& s) { s.EndFrame(); });
  // Last, since a load may replace the scene that `scene` refers to.
  scenes.ApplyPendingLoad();
}

bool Application::Step() {
  if (runtime_->quitRequested) return false;
  const float fixedFrame = 1.0f / 60.0f;
  // Headless runs ignore the clock even when one is set, so each of their frames advances by the
  // same 1/60 s, however fast the machine is.
  const float dt = (options_.headless || !frameClock) ? fixedFrame : frameClock();
  Frame(dt);
  ++framesRun_;
  if (options_.frames && framesRun_ >= *options_.frames) return false;
  // The small margin absorbs rounding: with a limit of 1, sixty steps of 1/60 may add up to
  // 0.9999999, which would otherwise cost a 61st frame.
  if (options_.seconds && Time::unscaledTime() + 1e-6 >= *options_.seconds) return false;
  return !runtime_->quitRequested;
}

void Application::Pace() {
  if (!options_.headless) frameCap_.EndFrame(*runtime_, *store_);
}

int Application::Finish() {
  if (!options_.headless && Time::unscaledTime() > 0)
    Log::Write("window: ", framesRun_, " frames in ", Time::unscaledTime(), " s, cap ",
               frameCap_.fps(*store_), " per second (0: none), ",
               runtime_->Get<Renderer>() ? runtime_->Get<Renderer>()->framesDrawn() : 0,
               " drawn (the others showed nothing new)");
  for (auto& f : atExit) f();
  if (!store_->Save()) {
    Log::Line("store: the last save failed; progress since the last save is lost");
    // An exit code already set is kept: with 1 there, a failed save still returns 1, not
    // kExitSaveFailed.
    if (exitCode == 0) exitCode = kExitSaveFailed;
  }
  return exitCode;
}

int Application::Run() {
  while (Step()) Pace();
  return Finish();
}

// Returns 2 for bad flags or a refused `apply`, 1 when the assets, lock, platform or first scene
// fail, and otherwise what RunLoop returns. Help and version requests end in the parse block.
int RunMain(int argc, char** argv, const CommandLineExtension& extension) {
  AppOptions o;
  const AppIdentity& me = AppInfo::Identity();
  CLI::App cli{me.summary.empty() ? me.productName : me.productName + ": " + me.summary, me.fileName};
  cli.set_version_flag("--version", BuildInfo::VersionLine());
  // Kept as text so that ParseFrameLimit and ParseSecondsLimit decide what is valid: first in the
  // validators, where an empty string means accepted, then again to fill the options.
  std::string frames, seconds;
  std::string dataDir;
  std::string screenshot;
  cli.add_flag("--headless", o.headless, "run without a window or audio, at 1/60 s frames");
  cli.add_option("--scene", o.scene, "the first scene")->capture_default_str();
  auto* framesOpt = cli.add_option("--frames", frames, "stop after N frames")->check(CLI::Validator(
      [](std::string& s) { return ParseFrameLimit(s) ? std::string() : FrameLimitRule(); }, "N"));
  auto* secondsOpt = cli.add_option("--seconds", seconds, "stop after S seconds of running time")
                         ->check(CLI::Validator(
                             [](std::string& s) { return ParseSecondsLimit(s) ? std::string() : SecondsLimitRule(); },
                             "S"));
  cli.add_option("--data-dir", dataDir, "folder of the save and the log");
  cli.add_option("--seed", o.seed, "seed of the random generator")->capture_default_str();
  auto* widthOpt = cli.add_option("--width", o.width, "window width in pixels")
                       ->check(CLI::Range(320, 16384))
                       ->capture_default_str();
  auto* heightOpt = cli.add_option("--height", o.height, "window height in pixels")
                        ->check(CLI::Range(200, 16384))
                        ->capture_default_str();
  auto* fullscreenOpt = cli.add_flag("--fullscreen", o.fullscreen, "start in full screen");
  // Reaches the options only when the flag is given; otherwise the optional stays empty and the
  // player's setting applies.
  int fpsCap = FrameCap::kDefault;
  auto* fpsCapOpt =
      cli.add_option("--fps-cap", fpsCap,
                     "frames per second at most in a window, 0 for unlimited (default: the setting, 60)")
          ->check(CLI::Range(0, FrameCap::kMaxFps));
  cli.add_option("--screenshot", screenshot, "write the last frame as PNG at the end");
  std::string assets;
  cli.add_option("--assets", assets, "the game's data folder (default: ../share/" + me.fileName + " from the executable)");
  // Called before the loop over the options below, so the game's own integer flags get the same
  // digit check.
  if (extension.define) extension.define(cli);
  std::string ads = "on";
  cli.add_option("--ads", ads, "show ads (on) or only log their requests (off)")
      ->check(CLI::IsMember({"on", "off"}))
      ->capture_default_str();
  // A number on the command line is plain decimal digits: the parser would also read 0x10 as
  // 16, 010 as 8 and an empty value as 0. Flags take no value (the parser would read --headless=yes).
  for (CLI::Option* opt : cli.get_options()) {
    const std::string type = opt->get_type_name();  // "INT", or "INT:INT in [1 - 25]" with a range
    // A prefix test, as a range adds text after the type name. Ten digits are enough for
    // 4294967295, the largest 32-bit seed: "0" and "60" pass, while "", "-1", "+5" and "007" fail.
    if (type.rfind("INT", 0) == 0 || type.rfind("UINT", 0) == 0)
      opt->check(CLI::Validator(
          [](std::string& v) {
            // No leading zero either: the parser reads 010 as octal 8.
            const bool digits = !v.empty() && v.size() <= 10 && (v.size() == 1 || v[0] != '0') &&
                                v.find_first_not_of("0123456789") == std::string::npos;
            return digits ? std::string() : "\"" + Log::OneLine(v, 40) + "\" is not a plain decimal number";
          },
          "N"));
  }
  // Runs before the parser. For --headless=yes the part before '=' names an option that expects no
  // value, so the run stops with 2; --seed=5 passes, since that option expects one. A bare -- ends
  // the flags.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    const auto eq = arg.find('=');
    if (arg.rfind("--", 0) != 0 || eq == std::string_view::npos) continue;
    const CLI::Option* opt = cli.get_option_no_throw(std::string(arg.substr(0, eq)));
    if (opt && opt->get_expected_max() == 0) {
      std::cerr << me.fileName << ": " << arg.substr(0, eq) << " takes no value (see --help)\n";
      return 2;
    }
  }
  // Help and version requests derive from ParseError too, so their handlers must come first;
  // exit() prints their text and returns 0.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // One short line, whatever was typed.
    std::cerr << me.fileName << ": " << engine::Log::OneLine(e.what(), 200) << " (see --help)\n";
    return 2;
  }
  if (*framesOpt) o.frames = ParseFrameLimit(frames);
  // Counts uses instead of comparing values, so --width 1280 also wins over the remembered window
  // although it equals the default.
  o.sizeGiven = widthOpt->count() > 0 || heightOpt->count() > 0;
  o.fullscreenGiven = fullscreenOpt->count() > 0;
  if (*fpsCapOpt) o.fpsCap = fpsCap;
  if (*secondsOpt) o.seconds = ParseSecondsLimit(seconds);
  o.dataDir = dataDir;
  o.screenshot = screenshot;
  o.ads = ads == "on";
  AdService::SetShowAds(o.ads);
  if (!DataPaths::Use(assets)) return 1;
  // Taken before the Application exists, because its constructor opens the log and creates the
  // store in this folder.
  if (const std::string busy = LockDataFolder(DataFolder(o.dataDir)); !busy.empty()) {
    std::cerr << me.fileName << ": " << busy << "\n";
    return 1;
  }

  if (extension.apply && !extension.apply(o)) return 2;

  auto app = std::make_unique<Application>(std::move(o));
  // The steps of Start, written out so that `started` can run between the platform setup and the
  // first scene.
  app->PrefetchFirstScene();
  if (!app->SetUpPlatform()) return 1;
  if (extension.started) extension.started(*app);
  if (!app->LoadFirstScene()) return 1;
  return RunLoop(std::move(app));
}

}  // namespace engine
