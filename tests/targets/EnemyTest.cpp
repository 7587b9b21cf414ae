/*
 * Drives a hunted animal frame by frame through a small built scene and checks its life from
 * set-up to death, escape or removal. The fixture hands the animal a path and runs one frame of
 * set-up; a test then changes the shared GameConstants, the store or the animal's own fields,
 * steps the clock and reads back clips, path fraction and counters. A hit stops the path movement,
 * pins the model and picks a death clip, while reaching the path's end finishes the animal without
 * a kill. The two table tests build a new harness for each row.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Store.h"
#include "engine/tween/Tween.h"
#include "support/Harness.h"
#include "targets/AnimalFixture.h"

namespace {

using animals::AnimOf;
using animals::ModelOf;
using animals::SkinOf;
using engine::Vec3;
using State = Enemy::CurrentAnimation;

// A straight run of 20 units along z, so a path fraction times 20 gives z: 0.45 is z = 9.
const std::vector<Vec3> kLine{{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};

// Both pointers refer to objects of the scene that Build made. A test that builds a second scene
// takes new pointers from it instead of going on with these.
class EnemyTest : public ::testing::Test {
 protected:
  support::Harness h;
  FPS* fps = nullptr;
  Enemy* deer = nullptr;

  // The animal as its area hands it over: a path, then its set-up on the next frame.
  void Build(const std::string& sceneName, animals::AnimalOptions o = {}) {
    h.BuildScene(sceneName, [&](engine::Scene& s) {
      fps = animals::AddHuntScenery(s);
      deer = animals::AddAnimal(s, o);
    });
    // The path must come before the frame that runs the set-up: SetPathPoints lowers RunLoop to
    // 0.7, and the set-up that follows puts a runner's clip back to 1.
    deer->SetPathPoints(kLine);
    h.Step();
  }
  bool Playing(const char* clip) { return AnimOf(*deer).IsPlaying(clip); }
};

// The first step, 6 - 5 = 1, also shows that a new animal starts with 6 health.
TEST_F(EnemyTest, HealthStepsFollowTheRiflesKillPowerUntilTheKill) {
  Build("Level3");
  GameConstants::SelectedWeaponKillPower = 5;
  deer->decreaseHealth();
  EXPECT_EQ(deer->GetHealth(), 1);
  deer->health = 6;
  GameConstants::SelectedWeaponKillPower = 13;
  deer->decreaseHealth();
  // 6 - 13 = -7: health is not clamped at zero. The next step comes after the kill and is ignored,
  // otherwise it would give -20.
  EXPECT_EQ(deer->GetHealth(), -7);
  deer->HitMe();
  deer->decreaseHealth();
  EXPECT_EQ(deer->GetHealth(), -7);
}

TEST_F(EnemyTest, AKillCountsOnceIsStoredAndReachesTheHuntController) {
  Build("Level3");
  GameConstants::totalKills = 41;
  deer->HitMe();
  // The second hit on a finished animal must not count, so 41 becomes 42 and not 43.
  deer->HitMe();
  EXPECT_EQ(GameConstants::totalKills, 42);
  EXPECT_EQ(h.store().GetInt("totalkills"), 42);  // the controller stored it
  // The store holds the total under two keys that differ only in case, and a kill has to update
  // both.
  EXPECT_EQ(h.store().GetInt("TotalKills"), 42);
  EXPECT_EQ(h.store().pendingChanges(), 0u);  // saved at once
  auto* hitSound = deer->GetComponent<engine::AudioSource>();
  EXPECT_FLOAT_EQ(hitSound->volume, 0.6f);
  // A finished animal takes no new path.
  deer->SetPathPoints({{5, 5, 5}, {6, 6, 6}});
  EXPECT_EQ(deer->paths, kLine);
}

// Which death an animal dies, by what it was doing and by the scene it lives in.
TEST(EnemyDeathTest, TheDeathClipDependsOnTheStateAndTheScene) {
  struct Case {
    const char* scene;
    State state;
    bool jumping;  // killed in the air (the hurdle's "Jump")
    const char* clip;
    // The state text left in animationName. It is "death" in lower case for the standing deaths,
    // although the clip they play is called "Death".
    const char* name;
    // Whether the model's local x scale turns negative, which in these rows goes with the running
    // state, not with the clip: Level21 plays "Death" mirrored.
    bool mirrored;
  };
  const Case cases[] = {
      {"Level3", State::RunLoop, false, "run_death", "run_death", true},
      {"Level3", State::RunLoop, true, "run_death", "run_death", true},
      {"Level20", State::RunLoop, false, "run_death", "run_death", true},
      {"Level2", State::RunLoop, false, "run_death", "run_death", true},
      {"Level21", State::RunLoop, false, "Death", "Death", true},
      {"Level25", State::RunLoop, true, "Death", "Death", true},
      {"Level3", State::Walk, false, "Death", "death", false},
      {"Level22", State::Eating, false, "Death", "death", false},
      {"Level3", State::IdleAnimation2, false, "Death", "death", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + Enemy::NameOf(c.state) +
                 (c.jumping ? " jumping" : ""));
    support::Harness h;
    Enemy* deer = nullptr;
    h.BuildScene(c.scene, [&](engine::Scene& s) {
      animals::AddHuntScenery(s);
      deer = animals::AddAnimal(s, {.state = c.state});
    });
    deer->SetPathPoints(kLine);
    // The set-up runs in the first of these frames; the others carry a runner or walker away from
    // the start of its path before it is hit.
    h.Step(10);
    if (c.jumping) {
      // The jump is put on by hand in the clip and the state text only; the state field stays
      // RunLoop, so the death is still chosen as for a runner.
      AnimOf(*deer).Play("Jump");
      deer->animationName = "Jump";
    }
    const Vec3 fellAt = ModelOf(*deer).transform().position();
    deer->HitMe();
    EXPECT_TRUE(deer->isHit);
    EXPECT_TRUE(deer->isBulletHit);
    EXPECT_EQ(deer->deerPos, fellAt);
    EXPECT_EQ(ModelOf(*deer).transform().localScale().x < 0, c.mirrored);
    // The comparison is case sensitive: the Level21 and Level25 rows are named "Death", skip this
    // wait and must already be playing their clip.
    if (std::string(c.name) == "death") {
      // Standing, walking or eating: the clips stop, and the fall starts 0.1 s later.
      EXPECT_FALSE(AnimOf(*deer).isPlaying());
      h.StepSeconds(0.05);
      EXPECT_FALSE(AnimOf(*deer).isPlaying());
      // 0.05 + 0.1 = 0.15 s after the hit, just past the delay of 0.1 s.
      h.StepSeconds(0.1);
    }
    EXPECT_TRUE(AnimOf(*deer).IsPlaying(c.clip));
    EXPECT_EQ(deer->animationName, c.name);
  }
}

TEST_F(EnemyTest, AKilledAnimalIsPinnedWhereItFellAndStopsMoving) {
  Build("Level3");
  h.StepSeconds(1);
  GameConstants::isSlowMotionBullet = true;
  deer->HitMe();
  EXPECT_FALSE(GameConstants::isSlowMotionBullet);  // the kill ends the slow motion
  const Vec3 fellAt = deer->deerPos;
  const float reached = deer->pathPercentage;
  // Something shoves the model (a clip's root motion, a push): it goes back every frame.
  ModelOf(*deer).transform().SetPosition(fellAt + Vec3(3, 0, 0));
  h.StepSeconds(1);
  EXPECT_EQ(ModelOf(*deer).transform().position(), fellAt);
  EXPECT_EQ(deer->pathPercentage, reached);
  auto* rb = ModelOf(*deer).GetComponent<engine::Rigidbody>();
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(rb->detectCollisions);
  EXPECT_FALSE(rb->useGravity);
}

// A head shot keeps the normal texture and clears wasHeadShot, so the flag cannot mark the
// following kill as a head shot too.
TEST_F(EnemyTest, TheWoundedSkinIsForBodyShotsAndTheHeadShotFlagIsHandedOverOnce) {
  Build("Level3");
  const std::string normal = SkinOf(*deer).mainTexture()->name();
  GameConstants::wasHeadShot = true;
  deer->HitMe();
  EXPECT_EQ(SkinOf(*deer).mainTexture()->name(), normal);
  EXPECT_FALSE(GameConstants::wasHeadShot);

  // The next animal, killed by a body shot, bleeds.
  Enemy* second = nullptr;
  h.BuildScene("Level4", [&](engine::Scene& s) {
    animals::AddHuntScenery(s);
    second = animals::AddAnimal(s, {.state = State::Walk});
  });
  h.Step();
  second->HitMe();
  EXPECT_EQ(SkinOf(*second).mainTexture()->name(), "Images/deerwounded");
}

TEST_F(EnemyTest, TheBannerAndItsSoundComeHalfASecondAfterTheKill) {
  Build("Level3");
  auto& head = *h.Object("Sounds/HeadshotSound").GetComponent<engine::AudioSource>();
  h.store().SetFloat("Sound", 0.25f);
  // The banner follows this stored key, while the skin follows GameConstants::wasHeadShot, which
  // this test leaves alone.
  h.store().SetInt("isHeadShot", 1);
  deer->HitMe();
  // The checks at 0.45 s and 0.55 s enclose the half second, which leaves room for the length of a
  // frame.
  h.StepSeconds(0.45);
  EXPECT_EQ(animals::HeadBanners(*fps) + animals::BodyBanners(*fps), 0);
  h.StepSeconds(0.1);
  EXPECT_EQ(animals::HeadBanners(*fps), 1);
  EXPECT_EQ(animals::BodyBanners(*fps), 0);
  EXPECT_FLOAT_EQ(head.volume, 0.25f);

  // A body shot (the key at 0, or never written) gives the other banner.
  Enemy* second = nullptr;
  h.BuildScene("Level4", [&](engine::Scene& s) {
    // The banners are counted through an FPS object, so the one of the new scene has to replace
    // the old pointer.
    fps = animals::AddHuntScenery(s);
    second = animals::AddAnimal(s);
  });
  h.Step();
  h.store().DeleteKey("isHeadShot");
  second->HitMe();
  h.StepSeconds(0.6);
  EXPECT_EQ(animals::HeadBanners(*fps), 0);
  EXPECT_EQ(animals::BodyBanners(*fps), 1);
}

TEST_F(EnemyTest, ARunnerFollowsTheCurveToItsEndAndEscapesWithoutAKill) {
  Build("Level3");  // speed 0.1: ten seconds for the whole path
  EXPECT_EQ(deer->animationName, "RunLoop");
  EXPECT_FLOAT_EQ(AnimOf(*deer).State("RunLoop")->speed, 1);  // set-up wins over the path's 0.7
  const int kills = GameConstants::totalKills;
  h.StepSeconds(4.5);
  // Read before the step, because a frame places the animal at the fraction it holds and only then
  // advances it. At 2 units per second one frame is about 0.033 units, far more than the tolerance
  // below.
  const float f = deer->pathPercentage;
  h.Step();
  // Placed at the fraction it had reached, facing along the path.
  EXPECT_NEAR(glm::distance(deer->transform().position(), engine::Tween::PointOnPath(kLine, f)), 0,
              1e-4);
  EXPECT_GT(deer->transform().forward().z, 0.99f);
  // 4.5 s, one frame and 5.3 s make about 9.8 s, just short of the end; the next 0.3 s go past
  // ten.
  h.StepSeconds(5.3);
  EXPECT_FALSE(deer->isHit);
  h.StepSeconds(0.3);
  // isHit means finished, not only shot: an escape sets it as well, and only the unchanged kill
  // count tells the two apart.
  EXPECT_TRUE(deer->isHit);
  EXPECT_EQ(deer->pathPercentage, 1);
  EXPECT_EQ(GameConstants::totalKills, kills);
  EXPECT_NEAR(deer->transform().position().z, 20, 0.1);
}

TEST_F(EnemyTest, PauseFreezesThePathAndTheClipsAndActivePlayReleasesThem) {
  Build("Level3");
  h.StepSeconds(1);
  GameConstants::isGamePaused = true;
  h.Step();
  // Taken after the first paused frame, so the long wait is compared with a fraction that is
  // already frozen.
  const float f = deer->pathPercentage;
  h.StepSeconds(3);
  EXPECT_EQ(deer->pathPercentage, f);
  EXPECT_TRUE(deer->wasPaused);
  for (auto& s : AnimOf(*deer).states()) EXPECT_EQ(s.speed, 0) << s.name;
  GameConstants::isGamePaused = false;
  h.Step();
  EXPECT_FALSE(deer->wasPaused);
  // The frame that ends the pause already moves the animal by one frame's share, 0.1 / 60 or about
  // 0.0017, and does not catch up on the 3 s that passed.
  EXPECT_NEAR(deer->pathPercentage, f + 0.1f / 60, 1e-5);
  for (auto& s : AnimOf(*deer).states()) EXPECT_EQ(s.speed, 1) << s.name;
}

// The clip speeds outside active play, one case per hunt situation.
TEST(EnemyClipSpeedTest, SlowMotionGameOverAndTheObjectiveScreen) {
  struct Case {
    const char* what;
    // The rows fill these in this order. A pause freezes the clips and sets wasPaused only in the
    // row where the fire is enabled; with the fire off or the objective showing, the clips keep
    // their normal speed.
    bool paused, over, fire, objective, slow;
    State state;
    float speed;
    bool wasPaused;
  };
  const Case cases[] = {
      {"slow-motion bullet", false, false, false, false, true, State::RunLoop, 0.1f, false},
      {"game over", false, true, true, false, false, State::RunLoop, 0, false},
      {"objective screen", true, false, false, true, false, State::RunLoop, 1, false},
      {"objective screen, walker", true, false, false, true, false, State::Walk, 0.2f, false},
      {"paused while the fire is off", true, false, false, false, false, State::Idle, 1, false},
      {"pause dialog, idler", true, false, true, false, false, State::Eating, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::Harness h;
    Enemy* deer = nullptr;
    h.BuildScene("Level3", [&](engine::Scene& s) {
      animals::AddHuntScenery(s);
      deer = animals::AddAnimal(s, {.state = c.state});
    });
    deer->SetPathPoints(kLine);
    h.Step();
    // Read before the flags change: the path must stand still in each situation, even where the
    // clips go on.
    const float reached = deer->pathPercentage;
    GameConstants::isGamePaused = c.paused;
    GameConstants::isGameOver = c.over;
    GameConstants::isFireEnabled = c.fire;
    GameConstants::isShowingObjective = c.objective;
    GameConstants::isSlowMotionBullet = c.slow;
    h.Step(3);
    const char* clip = Enemy::NameOf(c.state);
    EXPECT_FLOAT_EQ(AnimOf(*deer).State(clip)->speed, c.speed);
    EXPECT_EQ(deer->wasPaused, c.wasPaused);
    EXPECT_EQ(deer->pathPercentage, reached);
  }
}

TEST_F(EnemyTest, AnIdleAnimalStaysPutAndGetsItsClipsBackAfterAPause) {
  Build("Level3", {.state = State::Eating, .position = {4, 0, 4}});
  EXPECT_TRUE(Playing("Eating"));
  h.StepSeconds(2);
  // The path handed over by Build starts at the origin, so staying at (4, 0, 4) shows that an
  // eating animal ignores it.
  EXPECT_EQ(deer->transform().position(), Vec3(4, 0, 4));
  EXPECT_EQ(deer->pathPercentage, 0);
  GameConstants::isGamePaused = true;
  h.Step();
  EXPECT_EQ(AnimOf(*deer).State("Eating")->speed, 0);
  GameConstants::isGamePaused = false;
  h.Step();
  EXPECT_EQ(AnimOf(*deer).State("Eating")->speed, 1);
}

TEST_F(EnemyTest, AWalkerKeepsItsSlowClipAndTakesPathSpeedFromItsField) {
  Build("Level3", {.state = State::Walk, .speed = 0.05f});
  EXPECT_TRUE(Playing("Walk"));
  EXPECT_FLOAT_EQ(AnimOf(*deer).State("Walk")->speed, 0.2f);
  EXPECT_FLOAT_EQ(AnimOf(*deer).State("RunLoop")->speed, 0.7f);  // lowered by the path
  h.StepSeconds(2);
  // 2 s at 0.05 per second give 0.1; the tolerance covers the extra frame or so from the set-up.
  EXPECT_NEAR(deer->pathPercentage, 0.1f, 0.002f);
  EXPECT_FLOAT_EQ(AnimOf(*deer).State("Walk")->speed, 0.2f);
}

TEST_F(EnemyTest, ClipEventsOneAndTwoEndTheRunningDeathOthersDoNothing) {
  Build("Level3");
  h.StepSeconds(0.5);
  deer->DeerAnimationEvent(3);
  deer->DeerAnimationEvent(0);
  EXPECT_FALSE(deer->isBulletHit);
  EXPECT_TRUE(Playing("RunLoop"));

  // Through the real event at the end of "run_death", forwarded by the model.
  deer->HitMe();
  EXPECT_TRUE(Playing("run_death"));
  // Long enough for "run_death" to reach its closing event, which switches to the "Death" clip.
  h.StepSeconds(1.1);
  EXPECT_TRUE(Playing("Death"));
  EXPECT_FALSE(Playing("run_death"));
  EXPECT_EQ(deer->animationName, "run_death");  // the event leaves the state text
  EXPECT_EQ(deer->deerPos, ModelOf(*deer).transform().position());
}

TEST_F(EnemyTest, ResumeAnimationsReleasesTheLastSetUpModel) {
  Build("Level3");
  // Enemy::deer is a static handle to the model's object, not to the Enemy that the fixture calls
  // deer. The static resumeAnimations works through it, without an instance.
  EXPECT_EQ(Enemy::deer.get(), &ModelOf(*deer));
  for (auto& s : AnimOf(*deer).states()) s.speed = 0;
  Enemy::resumeAnimations();
  for (auto& s : AnimOf(*deer).states()) EXPECT_EQ(s.speed, 1) << s.name;
}

TEST_F(EnemyTest, PointToPointMovementVisitsAllButTheLastPointThenDestroysTheAnimal) {
  Build("Level3", {.state = State::Idle});
  // Written straight to the field, without SetPathPoints. The idle state keeps the curve movement
  // from pulling at the animal while moveDeer carries it.
  deer->paths = {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}};
  // The handle reads empty once the object is destroyed, whereas the raw deer pointer must not be
  // used after that.
  engine::Ref<engine::GameObject> animal(&deer->gameObject());
  deer->moveDeer();  // 10 units at 10 per second
  h.StepSeconds(0.5);
  EXPECT_NEAR(animal->transform().position().z, 5, 0.2);
  h.StepSeconds(1.0);  // on the second leg, towards the last but one point
  EXPECT_GT(animal->transform().position().z, 10);
  // The index has already moved on to the last point although the animal is still heading for the
  // second one.
  EXPECT_EQ(deer->subPathNum, 2);
  float furthest = 0;
  EXPECT_TRUE(h.StepUntil(
      [&] {
        // Keeps the last z seen while the animal exists, since nothing can be read from it
        // afterwards.
        if (animal) furthest = animal->transform().position().z;
        return !animal;
      },
      1.0));
  EXPECT_NEAR(furthest, 20, 0.01);  // the second leg ends in destroyDeer, never reaching 30
}

TEST_F(EnemyTest, CreateTimerCopiesTheTimerTemplateUnstarted) {
  Build("Level3");
  Timer* t = deer->CreateTimer(7);
  ASSERT_NE(t, nullptr);
  // The copy must be an object of its own, so that setting its delay leaves the scene's template
  // alone.
  EXPECT_NE(&t->gameObject(), &h.Object("Timer"));
  EXPECT_EQ(t->timeDelay, 7);
  EXPECT_FALSE(t->isStarted);
  deer->EnableEnemyCamera();
  EXPECT_TRUE(deer->transform().GetChild(1)->gameObject().activeSelf());
}

}  // namespace
