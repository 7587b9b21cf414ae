#include <gtest/gtest.h>

#include <optional>

#include "controls/ChangeCrossHair.h"
#include "controls/ControlsRig.h"
#include "engine/physics/BoxCollider.h"
#include "hunt/FPS.h"
#include "menus/MissionLaunch.h"
#include "support/AimAgreement.h"

namespace {

using controlstest::Recorder;

struct Box {
  float z;  // distance straight ahead of the view
  int layer;
  const char* tag;
  bool trigger = false;  // a trigger volume, as a hurdle carries
};

// A view at the origin looking along +Z with the crosshair detector, and boxes ahead of it.
// Returns what the detector published in its last frame.
bool Aim(const std::vector<Box>& boxes, float detectorLength = 20000) {
  support::Harness h;
  h.BuildScene("aim", [&](engine::Scene& s) {
    engine::GameObject* view = s.CreateObject("View");
    engine::GameObject* cam = s.CreateObject("MainCamera", &view->transform());
    cam->tag = "MainCamera";
    // The far plane lies beyond the default detector length of 20000, so the box at 21000 is
    // missed because of the detector, not the camera.
    cam->AddComponent<engine::Camera>()->farClipPlane = 30000;
    auto* detector = view->AddComponent<ChangeCrossHair>();
    detector->DetectorLength = detectorLength;
    for (const Box& b : boxes) {
      engine::GameObject* g = s.CreateObject("Box");
      g->SetLayer(b.layer);
      g->tag = b.tag;
      g->transform().SetPosition({0, 0, b.z});
      auto* box = g->AddComponent<engine::BoxCollider>();
      box->size = {4, 4, 1};
      box->isTrigger = b.trigger;
    }
  });
  Recorder<bool> seen(ChangeCrossHair::OnChangeCrossHair);
  h.Step(3);
  EXPECT_EQ(seen.calls.size(), 3u) << "once a frame, changed or not";
  EXPECT_EQ(h.Get<ChangeCrossHair>("View").isEnemyDetected, std::get<0>(seen.calls.back()));
  return !seen.calls.empty() && std::get<0>(seen.calls.back());
}

// In these rows a hit needs a solid box on layer 0 with the exact tag. Layer 17 and triggers are
// looked through, whether they are cover or carry the tag themselves.
TEST(Crosshair, AnimalsAreFoundThroughTheSeeThroughLayerOnly) {
  struct Case {
    const char* what;
    std::vector<Box> boxes;
    bool detected;
  };
  const Box deer{50, 0, "DeerCollider"};
  const Case cases[] = {
      {"animal in the open", {deer}, true},
      {"behind grass on layer 17", {{20, 17, "Untagged"}, deer}, true},
      {"behind two layers of grass", {{10, 17, "Untagged"}, {20, 17, "Untagged"}, deer}, true},
      {"behind a rock", {{20, 0, "Untagged"}, deer}, false},
      {"behind a wall on layer 5", {{20, 5, "Untagged"}, deer}, false},
      {"in front of a rock", {deer, {80, 0, "Untagged"}}, true},
      {"collider without the tag", {{50, 0, "Deer"}}, false},
      {"tagged collider on another layer", {{50, 8, "DeerCollider"}}, false},
      {"tagged collider on layer 17", {{50, 17, "DeerCollider"}}, false},
      {"only grass", {{20, 17, "Untagged"}}, false},
      // The rifle's shot passes through triggers: so does the aim.
      {"leaping through a hurdle's trigger", {{20, 0, "Untagged", true}, deer}, true},
      {"a trigger tagged like an animal", {{50, 0, "DeerCollider", true}}, false},
      {"the sky", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Aim(c.boxes), c.detected) << c.what;
}

TEST(Crosshair, AnimalBeyondTheDetectorIsSky) {
  // 19000 is inside the default 20000 and 21000 is outside; with the length cut to 40, even a box
  // at 50 is missed.
  EXPECT_TRUE(Aim({{19000, 0, "DeerCollider"}}));
  EXPECT_FALSE(Aim({{21000, 0, "DeerCollider"}}));
  EXPECT_FALSE(Aim({{50, 0, "DeerCollider"}}, 40));
}

// Red means the shot hits, on the fastest animals of the missions: running cheetahs and deer in
// mid-jump, the view held on the animal (or just beside it) while the player presses fire on the
// colour of the picture he sees; the press reaches the rifle in the next frame.
TEST(Crosshair, RedMeansTheShotHitsOnAnimalsInMotion) {
  struct Case {
    int mission;
    const char* motion;
  };
  for (const Case c : {Case{3, "RunLoop"}, Case{18, "Jump"}}) {
    SCOPED_TRACE(c.mission);
    support::Harness h;
    MissionLaunch::PrepareMission(c.mission, 0);
    h.LoadScene("Level" + std::to_string(c.mission));
    h.Step(2);
    FPS::Find()->BeginButton_OnClick(nullptr);
    FPS::Find()->mm = 1 << 20;  // the clock never ends the hunt
    const support::AimAgreement a = support::MeasureAim([&] { h.Step(); }, c.motion, 150, 7);
    ASSERT_TRUE(a.ready);
    ASSERT_EQ(a.nextFrame.samples, 150);
    EXPECT_GT(a.nextFrame.red, 20) << "the samples hold red ones";
    EXPECT_GT(a.nextFrame.samples - a.nextFrame.red, 20) << "and white ones";
    EXPECT_EQ(a.nextFrame.redHit, a.nextFrame.red) << "red, and the shot missed";
    EXPECT_EQ(a.nextFrame.whiteMiss, a.nextFrame.samples - a.nextFrame.red)
        << "white, and the shot hit";
  }
}

}  // namespace
