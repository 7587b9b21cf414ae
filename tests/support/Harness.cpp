/*
 * Runs the game headless for a test, on a data folder of its own or a given one. The constructor
 * settles the game state and the folder before it makes the application. The timed methods all
 * advance through Step, in fixed frames of 1/60 s, so game speed does not depend on the machine.
 */
#include "support/Harness.h"

#include <unistd.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "state/GameConstants.h"

namespace support {

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    auto p = base / ("tallgrass-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::error_code ec;
    // False here also means that the name is taken, so another random one is tried.
    if (std::filesystem::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  // Errors go into ec and are dropped, since a destructor must not throw.
  std::error_code ec;
  // Give write access back first: some tests make the folder read-only.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

Harness::Harness(HarnessOptions options) {
  // Done before the application exists, so that nothing its start-up puts in the state is wiped.
  if (options.freshGameState) GameConstants::RestoreDefaults();
  if (options.dataDir.empty()) {
    temp_ = std::make_unique<TempDir>();
    dataDir_ = temp_->path();
  } else {
    // temp_ stays null, so a given folder outlives the harness.
    dataDir_ = options.dataDir;
  }
  engine::AppOptions o;
  o.headless = true;
  o.dataDir = dataDir_;
  o.seed = options.seed;
  engine::Log::SetQuiet(true);
  app_ = std::make_unique<engine::Application>(std::move(o));
  EXPECT_TRUE(app_->SetUpPlatform());
}

// The application goes first, while its folder still exists.
Harness::~Harness() { app_.reset(); }

engine::Scene& Harness::LoadScene(const std::string& name) {
  try {
    runtime().scenes().LoadNow(name);
  } catch (const engine::LoadError& e) {
    ADD_FAILURE() << e.what();
    // Rethrown so that the test stops instead of going on without its scene.
    throw;
  }
  return scene();
}

engine::Scene& Harness::BuildScene(const std::string& name,
                                   const std::function<void(engine::Scene&)>& build) {
  runtime().scenes().RegisterBuilder(name, build);
  runtime().scenes().LoadNow(name);
  return scene();
}

engine::Scene& Harness::scene() { return engine::SceneManager::activeScene(); }

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) app_->Frame(1.0f / 60.0f);
}

// Wall time is counted here, frame by frame, rather than read from Time: game time stands
// still while the runtime is suspended (an ad covers the game), and wall time does not.
void Harness::StepSeconds(double seconds) {
  double elapsed = 0;
  // The margin keeps a rounding error from costing a frame. 1.2 s takes 72 frames, and 0.02 s
  // rounds up to 2.
  while (elapsed < seconds - 1e-6) {
    Step();
    elapsed += 1.0f / 60.0f;
  }
}

bool Harness::StepUntil(const std::function<bool()>& done, double maxSeconds) {
  double elapsed = 0;
  // The condition is tested before the time limit, so one that already holds costs no frame, and
  // one met by the last frame still counts.
  while (!done()) {
    if (elapsed >= maxSeconds) return false;
    Step();
    elapsed += 1.0f / 60.0f;
  }
  return true;
}

engine::GameObject* Harness::TryObject(const std::string& path) {
  return engine::SceneManager::HasActiveScene() ? scene().FindPath(path) : nullptr;
}

engine::GameObject& Harness::Object(const std::string& path) {
  return Require(TryObject(path), "no object at " + path);
}

}  // namespace support
