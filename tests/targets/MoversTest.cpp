/*
 * Checks the scripts that move animals and objects around a scene: the hurdle jump, the herd's
 * walk-up and flight, a spline follower and a mover that halts at a wall. Each test builds a
 * scene, steps it at 60 frames per second and compares positions, clips and state text with times
 * worked out from the distances. In the hurdle tests the trigger starts the jump on an animal that
 * is following its path, and the event at the end of the clip puts it back into its run.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "support/Harness.h"
#include "targets/AnimalFixture.h"
#include "targets/CollisionScript.h"
#include "targets/CustomPath.h"
#include "targets/DeerAnimator.h"
#include "targets/DeerMovementScript.h"
#include "targets/HurdleDetection.h"

namespace {

using animals::AnimOf;
using engine::Vec3;

// A running animal whose path crosses a hurdle (a trigger box) at z = 10.
struct HurdleRun {
  support::Harness h;
  Enemy* animal = nullptr;
  explicit HurdleRun(const std::string& rootName) {
    h.BuildScene("Level3", [&](engine::Scene& s) {
      animals::AddHuntScenery(s);
      animal = animals::AddAnimal(s, {.name = rootName, .speed = 0.25f});
      engine::GameObject* hurdle = s.CreateObject("Hurdle");
      hurdle->transform().SetPosition({0, 0.5f, 10});
      auto* box = hurdle->AddComponent<engine::BoxCollider>();
      // Only 0.3 deep along the path, so the trigger covers z = 9.85 to 10.15; its width of 4
      // leaves no way around it on this straight path.
      box->size = {4, 1, 0.3f};
      box->isTrigger = true;
      hurdle->AddComponent<HurdleDetection>();
    });
    animal->SetPathPoints({{0, 0, 0}, {0, 0, 20}});
    h.Step();
  }
};

TEST(HurdleTest, ADeerJumpsAtTheHurdleAndRunsOnWhenTheJumpEnds) {
  // "Deer" only has to occur somewhere in the root's name: the text before it and the number after
  // it do no harm.
  HurdleRun run("RedDeer 2");
  ASSERT_TRUE(run.h.StepUntil([&] { return run.animal->animationName == "Jump"; }, 4));
  EXPECT_NEAR(run.animal->transform().position().z, 10, 1.2);
  EXPECT_TRUE(AnimOf(*run.animal).IsPlaying("Jump"));
  // Taken as the jump starts, to measure the path covered under the clip: 0.8 s at 0.25 per second
  // is 0.2 of the path.
  const float f = run.animal->pathPercentage;
  // The jump clip (0.8 s) ends in PlayRunAnim; the path movement went on under it.
  ASSERT_TRUE(run.h.StepUntil([&] { return run.animal->animationName == "RunLoop"; }, 1));
  EXPECT_TRUE(AnimOf(*run.animal).IsPlaying("RunLoop"));
  EXPECT_NEAR(run.animal->pathPercentage - f, 0.8f * 0.25f, 0.02f);
}

TEST(HurdleTest, AnimalsWhoseRootIsNotNamedDeerRunThrough) {
  // The match is case sensitive and needs the four letters in one piece, so "deer", "DEER" and "De
  // er" all fail it.
  for (const char* name : {"Cheetah", "deer", "DEER", "De er"}) {
    SCOPED_TRACE(name);
    HurdleRun run(name);
    // Latched over the whole run, because a jump that had ended before the last frame would not
    // show in a single check afterwards.
    bool jumped = false;
    run.h.StepUntil(
        [&] {
          jumped = jumped || run.animal->animationName != "RunLoop" ||
                   AnimOf(*run.animal).IsPlaying("Jump");
          return run.animal->transform().position().z > 12;
        },
        5);
    // StepUntil may also end by running out of time, so the animal must be shown to have passed
    // the hurdle before a missing jump means anything.
    EXPECT_GT(run.animal->transform().position().z, 12);
    EXPECT_FALSE(jumped);
  }
}

TEST(HurdleTest, TheReturnEventLeavesARunningDeathAlone) {
  struct Case {
    const char* state;
    const char* after;
    const char* playing;
  };
  // Only the exact text "run_death" holds the event back. Both spellings of the standing death are
  // overwritten with "RunLoop", as a jump is.
  const Case cases[] = {{"run_death", "run_death", "run_death"},
                        {"Jump", "RunLoop", "RunLoop"},
                        {"Death", "RunLoop", "RunLoop"},
                        {"death", "RunLoop", "RunLoop"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    HurdleRun run("Deer");
    // "death" is a state text and not a clip, so the "Death" clip is played for it. The
    // std::string makes this compare the characters and not the pointers.
    AnimOf(*run.animal).Play(c.state == std::string("death") ? "Death" : c.state);
    run.animal->animationName = c.state;
    // The event is called by hand on the model, the root's first child, so the outcome does not
    // depend on the length of a clip.
    run.animal->transform().GetChild(0)->gameObject().GetComponent<PlayAnim>()->PlayRunAnim();
    EXPECT_EQ(run.animal->animationName, c.after);
    EXPECT_TRUE(AnimOf(*run.animal).IsPlaying(c.playing));
  }
}

// A herd mover at the origin; its animals stand far from it.
class HerdTest : public ::testing::Test {
 protected:
  support::Harness h;
  DeerMovementScript* herd = nullptr;
  Enemy* near = nullptr;
  Enemy* far = nullptr;
  void SetUp() override {
    h.BuildScene("Level7", [&](engine::Scene& s) {
      animals::AddHuntScenery(s);
      near = animals::AddAnimal(
          s, {.name = "Deer1", .state = Enemy::CurrentAnimation::Idle, .position = {0, 0, 15}});
      far = animals::AddAnimal(
          s, {.name = "Deer2", .state = Enemy::CurrentAnimation::Idle, .position = {300, 0, 0}});
      // The tag is the index into fleePoint: this animal flees to flee1, and the other, whose tag
      // is left alone, to flee0.
      far->tag = 1;
      engine::GameObject* flee0 = s.CreateObject("Flee0");
      flee0->transform().SetPosition({0, 0, -50});
      engine::GameObject* flee1 = s.CreateObject("Flee1");
      flee1->transform().SetPosition({30, 0, 40});
      herd = s.CreateObject("Herd")->AddComponent<DeerMovementScript>();
      herd->deers = {&near->gameObject(), &far->gameObject()};
      // Equal distances from the mover give equal travel times: 12 and 16 make 20 just as the
      // straight 20 does. The flee points do the same, with 30 and 40 making 50.
      herd->movePos = {{0, 0, 20}, {12, 0, 16}};  // both 20 units from the mover
      herd->fleePoint = {flee0, flee1};           // both 50 units from it
      herd->doAlert = true;
    });
  }
  Vec3 At(Enemy* e) { return e->transform().position(); }
};

TEST_F(HerdTest, TravelTimesAreMeasuredFromTheMoverNotFromTheAnimal) {
  h.Step();
  EXPECT_TRUE(AnimOf(*near).IsPlaying("Idle"));
  h.Step();                                 // the routine's first wait (0 s) ends on the next frame
  EXPECT_FALSE(AnimOf(*near).isPlaying());  // the walk-up stops the clips
  // 20 units in 10 s is a pace of 2 per second as measured from the mover. The checks at about 9.8
  // s and 10.1 s enclose the arrival.
  h.StepSeconds(9.8);
  EXPECT_GT(glm::distance(At(far), Vec3(12, 0, 16)), 1);
  h.StepSeconds(0.3);
  // 5 units for one, 300 for the other: both arrive after 10 s.
  EXPECT_NEAR(glm::distance(At(near), Vec3(0, 0, 20)), 0, 1e-3);
  EXPECT_NEAR(glm::distance(At(far), Vec3(12, 0, 16)), 0, 1e-3);

  herd->startDeerRunning();
  EXPECT_FALSE(herd->doAlert);
  h.StepSeconds(2.9);
  EXPECT_EQ(At(near), Vec3(0, 0, 20));  // three seconds of alert first
  // Completes the 3 s of alert and adds 4.8 s of flight. The 50 units from the mover take 5 s, so
  // the animal is still short of its flee point, though it really has 70 units to cover.
  h.StepSeconds(0.1 + 4.8);
  EXPECT_GT(glm::distance(At(near), Vec3(0, 0, -50)), 0.5);
  h.StepSeconds(0.3);
  EXPECT_NEAR(glm::distance(At(near), Vec3(0, 0, -50)), 0, 1e-3);  // the tag picks the flee point
  EXPECT_NEAR(glm::distance(At(far), Vec3(30, 0, 40)), 0, 1e-3);
}

TEST(MoverTest, TheSplineFollowerRunsThroughTheMarkersAtBoundedSpeed) {
  support::Harness h;
  CustomPath* mover = nullptr;
  h.BuildScene("Movers", [&](engine::Scene& s) {
    engine::GameObject* markers = s.CreateObject("Markers");
    const Vec3 points[] = {{0, 0, 0}, {0, 0, 40}, {40, 0, 80}, {80, 0, 80}};
    for (const Vec3& p : points)
      s.CreateObject("M", &markers->transform())->transform().SetPosition(p);
    mover = s.CreateObject("Follower")->AddComponent<CustomPath>();
    mover->pathObject = markers;
  });
  // The first frame fills paths from the markers' children in their order, which is why the third
  // marker is expected at index 2.
  h.Step();
  ASSERT_EQ(mover->paths.size(), 4u);
  EXPECT_EQ(mover->paths[2], Vec3(40, 0, 80));
  Vec3 last = mover->transform().position();
  float fastest = 0;
  // Six seconds at about 40 units per second would cover 240 units; the straight lines between the
  // markers add up to about 137, so the follower has time to finish.
  for (int i = 0; i < 60 * 6; ++i) {
    h.Step();
    const Vec3 now = mover->transform().position();
    // The distance of one frame times 60 gives units per second; the largest value is kept, so a
    // single jump between two frames would show.
    fastest = std::max(fastest, glm::distance(now, last) * 60);
    last = now;
  }
  EXPECT_LE(fastest, 40.5f);
  EXPECT_NEAR(mover->t, 1, 1e-3);
  EXPECT_NEAR(glm::distance(last, Vec3(80, 0, 80)), 0, 0.5);
}

TEST(MoverTest, TheBlockedMoverWalksForwardUntilItTouchesAWall) {
  support::Harness h;
  CollisionScript* mover = nullptr;
  h.BuildScene("Movers", [&](engine::Scene& s) {
    engine::GameObject* wall = s.CreateObject("Wall");
    wall->transform().SetPosition({0, 0, 40});
    wall->AddComponent<engine::BoxCollider>()->size = {10, 10, 1};
    engine::GameObject* m = s.CreateObject("Mover");
    m->transform().SetEulerAngles({0, 0, 0});
    m->AddComponent<engine::BoxCollider>();
    m->AddComponent<engine::Rigidbody>()->isKinematic = true;
    m->AddComponent<DeerAnimator>();
    mover = m->AddComponent<CollisionScript>();
  });
  h.Step(10);
  EXPECT_NEAR(mover->transform().position().z, 10, 1e-4);  // one unit a frame
  // Seventy frames in all would bring the mover to z = 70 if the wall at 40 did not stop it.
  h.Step(60);
  EXPECT_TRUE(mover->isColliding);
  const float held = mover->transform().position().z;
  EXPECT_LT(held, 40);
  h.Step(30);
  EXPECT_EQ(mover->transform().position().z, held);
  // lastPosition is the place before the final step of one unit. Whole-number steps are exact in a
  // float, so plain equality works here.
  EXPECT_EQ(mover->lastPosition.z + 1, held);
}

}  // namespace
