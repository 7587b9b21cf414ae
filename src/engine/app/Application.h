#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameCap.h"
#include "core/Runtime.h"

namespace CLI {
class App;
}

namespace engine {

class Store;

// The exit code of a run whose final save failed (1: the game could not start; 2: bad flags).
inline constexpr int kExitSaveFailed = 3;
// The notice the player sees, once, when progress cannot be saved.
inline constexpr const char* kSaveFailedNotice = "Progress cannot be saved";

struct AppOptions {
  bool headless = false;
  std::string scene = "Loading";        // the first scene
  std::optional<std::int64_t> frames;   // stop after this many frames
  std::optional<double> seconds;        // stop after this much running time
  std::filesystem::path dataDir;        // empty: XDG data folder
  std::uint32_t seed = 1;
  int width = 1280, height = 720;
  bool fullscreen = false;
  // Given on the command line: they win over the window remembered from the last run.
  bool sizeGiven = false, fullscreenGiven = false;
  std::optional<int> fpsCap;            // --fps-cap for this run (0: unlimited); else the setting
  std::filesystem::path screenshot;     // PNG of the last frame, written at the end
  bool ads = true;                      // --ads off: ads are requested but never shown
  std::vector<std::string> extra;       // flags of later layers, name=value
};

// Where the store and the log live: the given folder, else $XDG_DATA_HOME/tallgrass, else
// ~/.local/share/tallgrass.
std::filesystem::path DataFolder(const std::filesystem::path& given);
// One game per data folder: two games on one store each report their own progress, and only
// the last to save keeps it. Takes an advisory lock on <name>.lock in `data` for the
// rest of the process's life. One line when another process holds it, else empty (also when
// the folder cannot be written: then there is no save to share).
std::string LockDataFolder(const std::filesystem::path& data);

// Owns the running game: the runtime with its systems and the store, and the frame loop.
// The order of one frame is written here and nowhere else (Frame).
class Application {
 public:
  // Replaces the standard platform (InstallPlatform) for applications made from now on; tools
  // and tests that need a bare loop use it.
  using PlatformSetup = std::function<bool(Application&)>;
  static void SetPlatformSetup(PlatformSetup setup);

  explicit Application(AppOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Sets up the platform and loads the first scene; false (with one log line) on failure.
  bool Start();
  // Starts decoding the first scene's pictures on a worker thread, so that they decode while
  // SetUpPlatform opens the window (windowed runs only).
  void PrefetchFirstScene();
  // The first half of Start: the platform's systems only (tests load their own scenes).
  bool SetUpPlatform();
  // The second half: the first scene of the options.
  bool LoadFirstScene();
  // Runs frames until the frame or time limit, or a quit; saves the store; returns the exit
  // code (kExitSaveFailed when that save failed). The three steps it is made of serve a loop
  // the platform drives (the browser's frame callback, see MainLoop.h):
  int Run();
  // One frame with its wall time; false when the run is over (a limit reached, a quit asked).
  bool Step();
  // Waits for the next frame under the frame cap (windowed desktop runs).
  void Pace();
  // After the last frame: the atExit calls and the final save; returns the exit code.
  int Finish();
  // One frame of `realDelta` seconds of wall time (headless runs pass 1/60).
  void Frame(float realDelta);

  Runtime& runtime() { return *runtime_; }
  Store& store() { return *store_; }
  const AppOptions& options() const { return options_; }
  std::int64_t framesRun() const { return framesRun_; }
  // Wall time since the previous call, for windowed runs; set by the window layer.
  std::function<float()> frameClock;
  // Called after the last frame (screenshot, device shutdown).
  std::vector<std::function<void()>> atExit;
  int exitCode = 0;

 private:
  AppOptions options_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Runtime> runtime_;
  std::int64_t framesRun_ = 0;
  FrameCap frameCap_;
};

// Flags of the game itself (a mission to start, an automatic player), added to the engine's.
struct CommandLineExtension {
  // Declares the game's flags on the parser.
  std::function<void(CLI::App&)> define;
  // After parsing, before the application starts: adjust the options (the first scene) and
  // the game state. Return false, with one line written, to stop with a failing exit.
  std::function<bool(AppOptions&)> apply;
  // After the platform is up, before the first scene loads (to add the game's own systems).
  std::function<void(Application&)> started;
};

// Parses the command line and runs the game: the body of main().
int RunMain(int argc, char** argv, const CommandLineExtension& extension = {});

}  // namespace engine
