// The poachers' camp played as a hunt: won by kills, lost to the poachers' bullets, and the
// first of the two standing when they come close together.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/Camera.h"
#include "hunt/Bullet.h"
#include "hunt/IncomingFireCue.h"
#include "targets/OutpostFixture.h"

namespace {

const char* kHeading = "Hunt/Dialogs/GameOverDialog/Panel/Heading";

// Kills `n` riflemen or rocket men as they reach their posts, each with a shot at `zone`.
void KillAtPosts(outpost::Camp& c, int n, const std::string& zone = "DeerBodyCollider") {
  for (int i = 0; i < n; ++i) {
    Enemy* e = c.AtPost<EnemyWithGun>(60);
    if (!e) e = c.AtPost<EnemyWithBazzuka>(60);
    ASSERT_TRUE(e) << "kill " << i;
    c.Shoot(*e, zone);
    c.h.Step();
  }
}

bool BulletFlies(outpost::Camp& c) {
  return !c.h.scene().FindObjectsOfType<Bullet>().empty();
}

TEST(OutpostHuntTest, ThreePoachersShotWinTheHuntWithTheSlowMotionBullet) {
  outpost::Camp c;
  KillAtPosts(c, 3);
  EXPECT_TRUE(GameConstants::isSlowMotionBullet);
  ASSERT_TRUE(c.h.StepUntil([] { return GameConstants::isGameOver; }, 15));
  EXPECT_EQ(c.p.TextOf(kHeading), "LEVEL COMPLETE");
  EXPECT_EQ(c.h.store().GetInt("totalcash"), 140);
}

TEST(OutpostHuntTest, APlayerWhoDoesNotShootBackIsWoundedToDeathBeforeTheTimeRunsOut) {
  outpost::Camp c;
  ASSERT_TRUE(c.h.StepUntil([] { return GameConstants::isGameOver; }, 125));
  EXPECT_EQ(c.p.TextOf(kHeading), "LEVEL FAIL");
  // The loss says why.
  EXPECT_EQ(c.p.TextOf("Hunt/Dialogs/GameOverDialog/Panel/FailStuff/Objective"),
            FPS::kKilledByRifleFire);
  EXPECT_EQ(c.fps->health, 0);
  // The health bars went one by one; the wound that ends the hunt takes none.
  EXPECT_TRUE(c.p.Visible("HealthHUD/Bar0"));
  EXPECT_FALSE(c.p.Visible("HealthHUD/Bar1"));
  EXPECT_FALSE(c.p.Visible("HealthHUD/Bar9"));
}

// The final kill decides the hunt: a poacher's bullet that would be fatal while the slow-motion
// bullet flies or hands over changes nothing.
TEST(OutpostHuntTest, AFatalWoundAfterTheFinalKillLeavesTheWinStanding) {
  outpost::Camp c;
  KillAtPosts(c, 2);
  // The final shot at a poacher while another is in the middle of a burst.
  EnemyWithGun* target = nullptr;
  ASSERT_TRUE(c.h.StepUntil(
      [&] {
        EnemyWithGun* bursting = nullptr;
        target = nullptr;
        for (EnemyWithGun* e : c.h.scene().FindObjectsOfType<EnemyWithGun>()) {
          if (e->isHit || !e->isStartFiring) continue;
          if (e->isFireNow && !bursting)
            bursting = e;
          else
            target = e;
        }
        return bursting && target;
      },
      60));
  c.fps->health = 1;
  c.fps->healthHitOffset = 0;  // the next wounding shot is fatal
  c.Shoot(*target);
  ASSERT_TRUE(BulletFlies(c));
  ASSERT_TRUE(c.h.StepUntil([] { return GameConstants::isGameOver; }, 15));
  EXPECT_EQ(c.fps->health, 0) << "no wound came while the bullet was on its way";
  EXPECT_EQ(c.p.TextOf(kHeading), "LEVEL COMPLETE");
  EXPECT_EQ(c.h.store().GetInt("totalcash"), 140);
}

// And the other way round: once the poachers have ended the hunt, or a loss is on its way, the
// final kill is only a kill.
TEST(OutpostHuntTest, TheFinalKillAfterAFatalWoundIsOnlyAKill) {
  outpost::Camp c;
  KillAtPosts(c, 2);
  c.fps->health = 1;
  c.fps->healthHitOffset = 0;
  ASSERT_TRUE(c.h.StepUntil([] { return GameConstants::isGameOver; }, 60));
  EXPECT_EQ(c.p.TextOf(kHeading), "LEVEL FAIL");
  EnemyWithGun* standing = nullptr;
  for (EnemyWithGun* e : c.h.scene().FindObjectsOfType<EnemyWithGun>())
    if (!e->isHit) standing = e;
  ASSERT_TRUE(standing);
  c.Shoot(*standing);
  c.h.StepSeconds(4);
  EXPECT_FALSE(BulletFlies(c));
  EXPECT_EQ(c.p.TextOf(kHeading), "LEVEL FAIL");
  EXPECT_EQ(c.h.store().GetInt("totalcash"), 0);
}

TEST(OutpostHuntTest, TheFinalHeadshotWhileABrokenRowsLossIsPendingIsOnlyAKill) {
  outpost::Camp c(1, 25);  // eight headshots in a row
  c.fps->health = 1000;    // the poachers' bullets must not end this long hunt first
  KillAtPosts(c, 7, "DeerHeadCollider");
  EXPECT_EQ(c.p.TextOf("Hunt/HUD/TopRight/KillPanel/Kills"), "7/8");
  ASSERT_TRUE(c.h.StepUntil([&] { return c.AllAtPosts().size() >= 2; }, 60));
  const std::vector<Enemy*> two = c.AllAtPosts();
  c.Shoot(*two[0]);  // a body kill breaks the row: the loss shows 2 s later
  c.h.Step();
  EXPECT_FALSE(GameConstants::isGameOver);
  c.Shoot(*two[1], "DeerHeadCollider");  // what would have been the eighth
  c.h.Step();
  EXPECT_FALSE(BulletFlies(c));
  EXPECT_FALSE(GameConstants::isSlowMotionBullet);
  ASSERT_TRUE(c.h.StepUntil([] { return GameConstants::isGameOver; }, 2.1));
  EXPECT_EQ(c.p.TextOf(kHeading), "LEVEL FAIL");
  EXPECT_EQ(c.p.TextOf("Hunt/Dialogs/GameOverDialog/Panel/FailStuff/Objective"),
            "Headshots in a row failed.");
  EXPECT_EQ(c.h.store().GetInt("totalcash"), 0);
}

TEST(OutpostHuntTest, TheMissionsHaveNoArmedEnemies) {
  int missions = 0;
  for (int n = 1; n <= 25; ++n) {
    const std::string name = "Level" + std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::path(TALLGRASS_ASSETS_DIR) / "scenes" /
                                 (name + ".json")))
      continue;
    ++missions;
    support::Harness h;
    h.LoadScene(name);
    EXPECT_TRUE(h.scene().FindObjectsOfType<EnemyWithGun>(true).empty()) << name;
    EXPECT_TRUE(h.scene().FindObjectsOfType<EnemyWithBazzuka>(true).empty()) << name;
  }
  EXPECT_GE(missions, 1);
}

}  // namespace

namespace {

// The camp is a hunt for poachers: the card, the pause dialog and the results say so, and a
// deer shot there dies without counting.
TEST(OutpostHuntTest, TheCampsObjectiveIsPoachersAndADeerShotThereDoesNotCount) {
  outpost::Camp c;
  EXPECT_EQ(c.p.TextOf("Hunt/Dialogs/ObjectiveDialog/Panel/Objective"), "Stop 3 poachers");
  EXPECT_EQ(c.p.TextOf("Hunt/Dialogs/PauseDialog/Panel/Objective"), "Stop 3 poachers");
  EXPECT_EQ(c.p.TextOf("Hunt/Dialogs/GameOverDialog/Panel/CompleteStuff/Objective"),
            "Stop 3 poachers");
  EXPECT_EQ(FPS::PoacherObjective(24), "Stop 8 poachers with headshots in a row");
  EXPECT_EQ(FPS::PoacherObjective(0), "Stop 1 poacher");
  Enemy* deer = nullptr;
  ASSERT_TRUE(c.h.StepUntil(
      [&] {
        for (Enemy* e : c.h.scene().FindObjectsOfType<Enemy>())
          if (e->gameObject().activeInHierarchy() && !e->isHit &&
              !e->gameObject().GetComponent<EnemyWithGun>() &&
              !e->gameObject().GetComponent<EnemyWithBazzuka>())
            deer = e;
        return deer != nullptr;
      },
      30));
  c.Shoot(*deer, "DeerHeadCollider");
  c.h.Step();
  EXPECT_TRUE(deer->isHit) << "the deer dies";
  EXPECT_EQ(c.p.TextOf("Hunt/HUD/TopRight/KillPanel/Kills"), "0/3");
  EXPECT_FALSE(GameConstants::isSlowMotionBullet);
}

// Where fire comes from: a rifleman's burst puts a mark up; a source in view is marked over
// itself, one out of view at the screen's edge on its side; the mark goes after a moment.
TEST(OutpostHuntTest, ACueMarksWhereAShotOrRocketCameFrom) {
  outpost::Camp c;
  auto& cue = c.h.Get<IncomingFireCue>("IncomingFireCue");
  ASSERT_TRUE(c.h.StepUntil([&] { return !cue.Marks().empty(); }, 60)) << "no shot came";
  EXPECT_EQ(cue.Marks()[0].kind, IncomingFireCue::Kind::Rifle);
  // The camp falls silent, so that the marks below are the test's own.
  c.h.Object("Areas").SetActive(false);
  for (Enemy* e : c.h.scene().FindObjectsOfType<Enemy>()) e->gameObject().SetActive(false);
  c.h.StepSeconds(IncomingFireCue::kShowSeconds + 0.1);
  ASSERT_TRUE(cue.Marks().empty());

  const engine::Transform& view = engine::Camera::main()->transform();
  const engine::Vec2 screen = c.h.runtime().screenSize;
  struct Case {
    const char* name;
    engine::Vec3 local;  // metres in the view's axes: right, up, ahead
    std::function<bool(const IncomingFireCue::Mark&)> placed;
  };
  const Case cases[] = {
      {"ahead",
       {0, 0, 60},
       [&](const auto& m) { return m.inView && std::abs(m.at.x - screen.x / 2) < 60; }},
      {"right", {60, 0, 0}, [&](const auto& m) { return !m.inView && m.at.x > screen.x * 0.85f; }},
      {"left", {-60, 0, -5}, [&](const auto& m) { return !m.inView && m.at.x < screen.x * 0.15f; }},
      {"behind", {3, 0, -60}, [&](const auto& m) { return !m.inView && m.at.y < screen.y * 0.2f; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const engine::Vec3 from = view.position() + view.rotation() * k.local;
    IncomingFireCue::OnIncomingFire.Raise(from, IncomingFireCue::Kind::Rocket);
    c.h.Step();
    const auto marks = cue.Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(k.placed(marks[0])) << marks[0].at.x << ", " << marks[0].at.y;
    EXPECT_EQ(marks[0].kind, IncomingFireCue::Kind::Rocket);
    c.h.StepSeconds(IncomingFireCue::kShowSeconds + 0.1);
    EXPECT_TRUE(cue.Marks().empty()) << "gone after a moment";
  }
}

}  // namespace
