/*
 * Sets up the process-wide state that the fuzz targets share and turns a broken expectation into
 * an abort, which the fuzzer records as a crash. App keeps its data under TempDir and calls Quiet
 * before it builds the application. LoadScene runs one scene source through that application and
 * hands the text of a LoadError to CheckOneLine.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"

namespace fuzz {

const std::filesystem::path& TempDir() {
  static const std::filesystem::path dir = [] {
    auto p =
        std::filesystem::temp_directory_path() / ("tallgrass-fuzz-" + std::to_string(::getpid()));
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(TempDir(), ec);
    });
    return p;
  }();
  return dir;
}

void Quiet() {
  const char* show = std::getenv("TALLGRASS_FUZZ_LOG");
  // Only the first character counts: "1" and "10" show the log, while unset, empty or "0" keeps it
  // quiet.
  engine::Log::SetQuiet(!(show && *show == '1'));
}

engine::Application& App(const std::filesystem::path& assetsRoot) {
  // The initialiser runs once, so `assetsRoot` matters at the first call only. The prefab target
  // passes its folder in LLVMFuzzerInitialize, and the plain App() in LoadScene then returns that
  // same application.
  static std::unique_ptr<engine::Application> app = [&] {
    Quiet();
    std::vector<std::filesystem::path> roots;
    if (!assetsRoot.empty()) roots.push_back(assetsRoot);
    roots.push_back(TALLGRASS_ASSETS_DIR);
    roots.push_back(TALLGRASS_GENERATED_DIR);
    engine::Resources::SetRoots(roots);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = TempDir() / "data";
    auto a = std::make_unique<engine::Application>(std::move(o));
    if (!a->SetUpPlatform()) {
      std::fprintf(stderr, "fuzz: the headless platform does not start\n");
      std::abort();
    }
    // No log file: thousands of runs a second would fill it.
    engine::Log::OpenFile({});
    return a;
  }();
  return *app;
}

void CheckOneLine(std::string_view message) {
  // 1000 bytes still pass, 1001 do not.
  if (message.empty() || message.find('\n') != std::string_view::npos || message.size() > 1000) {
    std::fprintf(stderr, "fuzz: a fault message is not one short line (%zu bytes): %.*s\n",
                 message.size(), static_cast<int>(std::min<std::size_t>(message.size(), 2000)),
                 message.data());
    std::abort();
  }
}

void LoadScene(engine::SceneManager::Source source) {
  engine::Application& app = App();
  app.runtime().scenes().SetSource(std::move(source));
  try {
    app.runtime().scenes().LoadNow("Fuzz");
    engine::Log::Line("fuzz: loaded");
  } catch (const engine::LoadError& e) {
    // Only LoadError is an accepted outcome. Another exception type leaves this function uncaught
    // and ends the run as a crash.
    CheckOneLine(e.what());
  }
}

}  // namespace fuzz
