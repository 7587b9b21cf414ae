// What the ad layer costs: a frame under an interstitial (the service ticking and queueing the
// house ad's quads and texts), the feedback mail's escaping and reading the ad settings.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/AdsUtility.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Draw2D.h"
#include "engine/services/AdService.h"
#include "engine/services/AppInfo.h"

namespace {

std::filesystem::path TempData() {
  // mkdtemp writes the chosen name over the X characters, so the template has to be a writable
  // array and not a string literal. It also creates the folder.
  char name[] = "/tmp/tallgrass-bench-XXXXXX";
  return mkdtemp(name);
}

void BM_FrameUnderInterstitial(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  const auto data = TempData();
  engine::AppOptions o;
  o.headless = true;
  o.dataDir = data;
  {
    // The inner block ends the application's life before its data folder is removed below.
    engine::Application app(o);
    app.SetUpPlatform();
    app.runtime().scenes().RegisterBuilder("Bench",
                                           [](engine::Scene& s) { s.CreateObject("Game"); });
    app.runtime().scenes().LoadNow("Bench");
    engine::AdService& ads = engine::AdService::Instance();
    for (auto _ : state) {
      // The overlay is checked before each frame and requested again once it has gone, so a closed
      // ad does not leave the remaining frames measuring a bare scene.
      if (ads.overlay() == engine::AdService::Overlay::None) ads.ShowInterstitial(5);
      engine::Draw2D::Clear();
      app.Frame(1.0f / 60.0f);
      benchmark::DoNotOptimize(engine::Draw2D::Commands().size());
    }
    // This is the queue left by the last frame, not an average over the run. It is read while the
    // application still exists.
    state.counters["draw_commands"] = static_cast<double>(engine::Draw2D::Commands().size());
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_FrameUnderInterstitial);

void BM_FeedbackSubjectEscape(benchmark::State& state) {
  // Built once outside the loop, so only the escaping is timed and not the string joins.
  const std::string subject = "Issues With: " + engine::AppInfo::productName() +
                              " Platform: " + engine::AppInfo::platformName();
  for (auto _ : state) benchmark::DoNotOptimize(AdsUtility::MyEscapeURL(subject));
}
BENCHMARK(BM_FeedbackSubjectEscape);

void BM_ParseAdSettings(benchmark::State& state) {
  // The file is read into memory before timing starts. Each pass parses the same text, and disk
  // access stays out of the figure.
  std::ifstream in(std::filesystem::path(TALLGRASS_ASSETS_DIR) / "config" / "ads.json");
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::AdConfig::Parse(json, "ads.json", "com.tallgrass.hunt"));
}
BENCHMARK(BM_ParseAdSettings);

}  // namespace

BENCHMARK_MAIN();
