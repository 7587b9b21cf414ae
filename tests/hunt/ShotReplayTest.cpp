// The replay of the final shot on the real first mission: what it records is the path the
// bullet, its camera and the deer took live, and what it plays back is that recording.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/AdService.h"
#include "hunt/AutoPlayer.h"
#include "hunt/Bullet.h"
#include "hunt/ShotReplay.h"
#include "menus/MissionLaunch.h"
#include "support/Harness.h"
#include "support/Player.h"

namespace {

constexpr const char* kReplay = "Hunt/ShotReplay";
constexpr const char* kButton = "Hunt/Dialogs/GameOverDialog/Panel/CompleteStuff/ShotReplayButton";
constexpr const char* kDialog = "Hunt/Dialogs/GameOverDialog";

// A bullet, not a stick: a brass case with a pointed tip ahead of it along the flight.
void ExpectACartridge(const engine::GameObject& bullet) {
  const engine::MeshRenderer* body = nullptr;
  const engine::MeshRenderer* tip = nullptr;
  for (engine::MeshRenderer* r : bullet.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (r->mesh == engine::MeshKind::Cylinder &&
        (!body || r->transform().lossyScale().y > body->transform().lossyScale().y))
      body = r;
    if (r->mesh == engine::MeshKind::Cone) tip = r;
  }
  ASSERT_NE(body, nullptr) << "no case";
  ASSERT_NE(tip, nullptr) << "no pointed tip";
  const engine::Color brass = body->color;
  EXPECT_TRUE(brass.r > brass.g && brass.g > brass.b && brass.b < 0.5f) << "a brass case";
  const engine::Vec3 ahead = bullet.transform().forward();
  EXPECT_GT(glm::dot(tip->transform().position() - body->transform().position(), ahead), 0.02f)
      << "the tip leads the case";
}

struct Live {
  engine::Vec3 bullet, camera, animal;
};

TEST(ShotReplay, RecordsTheLivePathAndPlaysItBackFromTheResultsDialog) {
  support::Harness h;
  engine::AdService::SetShowAds(false);  // the end-of-mission ads would take the taps
  MissionLaunch::PrepareMission(1, MissionLaunch::WeaponIndex("Rifle"));
  AutoPlayer* autoplayer = h.runtime().Add(std::make_unique<AutoPlayer>());
  h.LoadScene("Level1");
  ShotReplay& replay = h.Get<ShotReplay>(kReplay);
  EXPECT_FALSE(h.Object(kButton).activeSelf()) << "no shot yet, no button";

  // Watch the final bullet from the test, frame by frame, as the recorder does.
  std::vector<Live> live;
  const bool won = h.StepUntil(
      [&] {
        if (Bullet* b = h.scene().FindObjectOfType<Bullet>();
            b && b->targetEnemy && replay.recording()) {
          Live l;
          l.bullet = b->transform().position();
          l.camera = b->cam ? b->cam->transform().position() : engine::Vec3(0);
          l.animal = b->targetEnemy->transform().root()->position();
          live.push_back(l);
        }
        return !autoplayer->result().empty();
      },
      60);
  ASSERT_TRUE(won);
  ASSERT_EQ(autoplayer->result().rfind("Level1: won", 0), 0u) << autoplayer->result();
  // The coins count up; the automatic player would leave with NEXT after 200 frames, but finds
  // the dialog away while the replay plays and leaves the scene alone.
  h.Step(60);

  const auto& samples = replay.samples();
  ASSERT_GT(samples.size(), 30u) << "the slow bullet flies for a while";
  // The recorder also has the bullet's last frame: it is drawn, then destroyed as the frame
  // ends, before the test looks.
  ASSERT_EQ(samples.size(), live.size() + 1);
  for (std::size_t i = 0; i < live.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(samples[i].bullet.position, live[i].bullet);
    EXPECT_EQ(samples[i].camera.position, live[i].camera);
    EXPECT_TRUE(samples[i].animal);
    EXPECT_EQ(samples[i].animalRoot.position, live[i].animal);
    EXPECT_FALSE(samples[i].animalParts.empty());
    if (i) {
      EXPECT_GT(samples[i].time, samples[i - 1].time);
    }
  }
  EXPECT_TRUE(samples.front().bulletShown);

  // The dialog's button starts it; the dialog steps aside while it plays.
  ASSERT_TRUE(h.Object(kButton).activeInHierarchy());
  support::Player player(h);
  player.Click(kButton);
  ASSERT_TRUE(replay.playing());
  EXPECT_FALSE(h.Object(kDialog).activeSelf());
  ExpectACartridge(*replay.replayBullet());
  engine::Camera* cam = replay.replayCamera();
  ASSERT_NE(cam, nullptr);
  // Stepped as it was recorded, the replay shows the recorded poses at the recorded times.
  const float started = replay.playTime();
  int matched = 0;
  while (replay.playing()) {
    const float t = replay.playTime();
    for (const auto& s : samples)
      if (std::abs(s.time - t) < 1e-4f && replay.replayCamera()) {
        EXPECT_NEAR(glm::distance(replay.replayCamera()->transform().position(), s.camera.position),
                    0, 0.02);
        EXPECT_NEAR(glm::distance(replay.replayBullet()->transform().position(), s.bullet.position),
                    0, 0.02);
        ++matched;
      }
    h.Step();
  }
  EXPECT_GT(matched, static_cast<int>(samples.size()) / 2);
  EXPECT_GE(replay.playTime() - started, samples.back().time - samples.front().time - 0.05f);
  EXPECT_TRUE(h.Object(kDialog).activeSelf()) << "the dialog comes back";
  EXPECT_EQ(replay.replayCamera(), nullptr);

  // Played again and skipped with a tap: it ends at once, the dialog as it was. Its caption
  // keeps clear of the results' banner at the bottom, and of a large one over it.
  ASSERT_TRUE(replay.Play());
  h.Step(5);
  engine::AdService::SetShowAds(true);
  auto& ads = engine::AdService::Instance();
  for (int i = 0; i < 2; ++i) {
    if (i == 0) ads.ShowBanner(6, ads.MakeBannerView());
    if (i == 1) ads.ShowBanner(1, ads.MakeBannerView(engine::BannerPosition{0, 0}));
    h.Step();
    const auto banners = ads.BannerRects();
    ASSERT_EQ(banners.size(), static_cast<std::size_t>(i + 1));
    const engine::Rect2 caption = replay.captionRect();
    EXPECT_GT(caption.w, 0);
    for (const engine::Rect2& b : banners)
      EXPECT_FALSE(caption.Overlaps(b)) << i << ": " << caption.y;
  }
  engine::AdService::SetShowAds(false);
  player.Tap({640, 600});
  h.Step();
  EXPECT_FALSE(replay.playing());
  EXPECT_LT(replay.playTime(), samples.back().time);
  EXPECT_TRUE(h.Object(kDialog).activeSelf());
  engine::AdService::SetShowAds(true);
}

}  // namespace
