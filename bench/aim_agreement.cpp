// Does a red crosshair mean the shot hits, on fast animals in motion: running cheetahs
// (mission 3) and deer in mid-jump over the fences (mission 18), sampled as
// tests/support/AimAgreement.h describes.
//
//   build/ci/bench/aim_agreement [samples per mission, default 3000] [seed, default 7]
//
// Prints, per mission and for the shot of the next frame (what the player gets) and of the same
// frame: the red samples and the share whose shot hit an animal, the white samples and the share
// whose shot missed, and the agreement of both.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "hunt/FPS.h"
#include "menus/MissionLaunch.h"
#include "support/AimAgreement.h"

namespace {

void Print(const char* what, const support::AimTally& t) {
  std::printf("  %-24s red %5d: %6.2f%% hit   white %5d: %6.2f%% missed   agreement %6.2f%%\n",
              what, t.red, 100 * t.RedHitShare(), t.samples - t.red, 100 * t.WhiteMissShare(),
              100 * t.Agreement());
}

void Measure(int mission, const char* motion, int samples, unsigned seed) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() /
      ("tallgrass-aim-" + std::to_string(mission) + "-" + std::to_string(seed));
  engine::AppOptions o;
  o.headless = true;
  o.dataDir = data;
  o.seed = seed;
  o.scene = "Level" + std::to_string(mission);
  auto app = std::make_unique<engine::Application>(o);
  app->SetUpPlatform();
  MissionLaunch::PrepareMission(mission, 0);
  app->LoadFirstScene();
  app->Frame(1.0f / 60);
  FPS::Find()->BeginButton_OnClick(nullptr);
  FPS::Find()->mm = 1 << 20;  // the clock never ends the hunt
  const support::AimAgreement a =
      support::MeasureAim([&] { app->Frame(1.0f / 60); }, motion, samples, seed);
  std::printf("Level%d, %s animals, %d samples\n", mission, motion, a.nextFrame.samples);
  if (!a.ready) std::printf("  no rifle, input record or camera in the hunt\n");
  Print("shot in the next frame:", a.nextFrame);
  Print("shot in the same frame:", a.sameFrame);
  app.reset();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::atoi(argv[1]) : 3000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 7u;
  engine::Log::SetQuiet(true);
  Measure(3, "RunLoop", samples, seed);  // running cheetahs
  Measure(18, "Jump", samples, seed);    // deer in mid-jump
  return 0;
}
