// The camp's hit-counting props as shipped, and the generic damage receiver.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Runtime.h"
#include "engine/fps/Weapon.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Explosion.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "state/GameConstants.h"
#include "support/Harness.h"
#include "targets/OilTank.h"
#include "targets/PathMoveTest.h"
#include "targets/ShootableProp.h"
#include "targets/VaroCharacterDamage.h"
#include "targets/Vehicle.h"
#include "ui/EdgeClimbTriggerActivate.h"

namespace {

// Keeps the objects passed to Died in order of arrival, so a test can check both who died and how
// often. It is a component because a binding calls an operation on a game object, not on a plain
// C++ object.
struct DeathWatch : engine::Component {
  std::vector<engine::GameObject*> died;
  void Died(engine::GameObject* who) { died.push_back(who); }
};
// The binding in the damage receiver test finds the operation by the string "Died", so the two
// names must match. Registration runs while statics are initialised, before a test builds its
// scene.
const bool registered = engine::Register<DeathWatch>(
    "DeathWatch", [](engine::TypeBuilder<DeathWatch>& t) { t.Op("Died", &DeathWatch::Died); });

TEST(PropsTest, TheOilTankGivesWayOnTheThirdHitAndThePickupOnTheFifth) {
  support::Harness h;
  h.LoadScene("Outpost");
  auto& tank = h.Get<OilTank>("Camp/OilTank1");
  auto& pickup = h.Get<Vehicle>("Camp/Pickup");
  std::vector<bool> tankSays, pickupSays;
  // Six calls go past both limits. DoDamage answers true only on the call that reaches the limit:
  // i = 2 for the tank, i = 4 for the pickup. Later calls answer false again, though the tank's
  // count goes on rising to 6.
  for (int i = 0; i < 6; ++i) {
    tankSays.push_back(tank.DoDamage());
    pickupSays.push_back(pickup.DoDamage());
  }
  EXPECT_EQ(tankSays, (std::vector<bool>{false, false, true, false, false, false}));
  EXPECT_EQ(pickupSays, (std::vector<bool>{false, false, false, false, true, false}));
  EXPECT_EQ(tank.damage, 6);
}

// The rifle's shots reach the props as the weapon reports them; the third at the tank and the
// fifth at the pickup blow them up, further shots do nothing more.
TEST(PropsTest, ShotPropsBlowUpWhenTheyGiveWay) {
  support::Harness h;
  h.LoadScene("Outpost");
  h.Step();
  // Counts only explosions without a parent, so one that sits inside another object's hierarchy is
  // left out of the tally.
  auto blasts = [&] {
    int n = 0;
    for (engine::Explosion* e : h.scene().FindObjectsOfType<engine::Explosion>())
      if (!e->transform().parent()) ++n;
    return n;
  };
  // Raises the weapon's own event with nothing but the collider filled in, so a prop has to
  // recognise itself by that alone. The shots of one call fall in the same frame; the single step
  // afterwards lets their effects show.
  auto shoot = [&](const char* path, int shots) {
    engine::RaycastHit hit;
    hit.collider = h.Object(path).GetComponent<engine::Collider>();
    for (int i = 0; i < shots; ++i) engine::Weapon::OnShotHit.Raise(hit);
    h.Step();
  };
  // Leaves both props one hit short of giving way: two of three on the tank, four of five on the
  // pickup.
  shoot("Camp/OilTank1", 2);
  shoot("Camp/Pickup", 4);
  EXPECT_TRUE(h.Object("Camp/OilTank1/Intact").activeSelf());
  EXPECT_EQ(blasts(), 0);
  shoot("Camp/OilTank1", 1);
  EXPECT_FALSE(h.Object("Camp/OilTank1/Intact").activeSelf());
  EXPECT_TRUE(h.Object("Camp/OilTank1/Wreck").activeSelf());
  EXPECT_TRUE(h.Object("Camp/OilTank2/Intact").activeSelf());  // its neighbour stands
  EXPECT_EQ(blasts(), 1);
  shoot("Camp/Pickup", 1);
  // These hits land on a tank that is already a wreck. The count below goes from 1 to 2 for the
  // pickup alone; a second blast from the tank would make it 3.
  shoot("Camp/OilTank1", 3);
  EXPECT_TRUE(h.Object("Camp/Pickup/Wreck").activeSelf());
  EXPECT_EQ(blasts(), 2);
  h.StepSeconds(4.5);
  EXPECT_EQ(blasts(), 0);
}

TEST(PropsTest, TheDamageReceiverDiesOnceAtZeroAndIsGoneFiveSecondsLater) {
  struct Case {
    std::vector<float> hits;
    std::vector<float> left;  // hit points after each
  };
  // Both rows start from 100 hit points. In the first, the third hit takes 40 from 20 and stops at
  // 0, not -20, and the fourth finds the target already dead. In the second, 30 + 70 is exactly
  // 100, so reaching zero is enough to die.
  const Case cases[] = {
      {{40, 40, 40, 40}, {60, 20, 0, 0}}, {{30, 70}, {70, 0}},  // exactly the rest kills
  };
  for (const Case& k : cases) {
    support::Harness h;
    DeathWatch* watch = nullptr;
    VaroCharacterDamage* d = nullptr;
    h.BuildScene("Props", [&](engine::Scene& s) {
      watch = s.CreateObject("Watch")->AddComponent<DeathWatch>();
      d = s.CreateObject("Target")->AddComponent<VaroCharacterDamage>();
      engine::Binding b;
      // The binding names the watch's game object and an operation on it; the receiver passes its
      // own object as the argument, which is what the test compares later.
      b.target = &watch->gameObject();
      b.operation = "Died";
      d->OnDie.push_back(b);
    });
    h.Step();
    // The target is destroyed during the test, after which the raw pointer d dangles. This
    // reference turns false instead, so it alone may be used after the last wait.
    engine::Ref<VaroCharacterDamage> target(d);
    for (std::size_t i = 0; i < k.hits.size(); ++i) {
      d->ApplyDamage(k.hits[i], engine::Vec3(0), engine::Vec3(0), nullptr, true, false, nullptr, 0);
      EXPECT_EQ(d->hitPoints, k.left[i]) << i;
    }
    // One entry even in the row whose fourth hit comes after death: a dead target does not
    // announce itself again.
    ASSERT_EQ(watch->died.size(), 1u);
    EXPECT_EQ(watch->died[0], &d->gameObject());
    // No frame passes between the hits, so the waits of 4.9 s and then 5.1 s in all lie on either
    // side of the five-second removal.
    h.StepSeconds(4.9);
    EXPECT_TRUE(target);
    h.StepSeconds(0.2);
    EXPECT_FALSE(target);
  }
}

// The camp's helicopter on its loop: a fixed step a frame while the hunt runs, none while it is
// paused, and back to the start of the loop at its end.
TEST(PropsTest, TheHelicopterFliesItsLoopAFixedStepAFrameWhileTheHuntRuns) {
  support::Harness h;
  h.LoadScene("Outpost");
  auto& heli = h.Get<PathMoveTest>("Helicopter");
  h.Step();
  ASSERT_FALSE(heli.path.empty());
  // These flags are static and shared with the rest of the game, so the test sets the state it
  // needs and does not rely on what loading the scene left.
  GameConstants::isGamePaused = false;
  GameConstants::isGameOver = false;
  const float at = heli.percentage;
  h.Step(100);
  // A hundred frames at 0.00002 make 0.002. The tolerance is half a step, so one frame too many or
  // too few would fail.
  EXPECT_NEAR(heli.percentage - at, 100 * 0.00002f, 1e-5f);
  GameConstants::isGamePaused = true;
  const engine::Vec3 where = heli.transform().position();
  h.Step(100);
  EXPECT_NEAR(heli.percentage - at, 100 * 0.00002f, 1e-5f);
  EXPECT_EQ(heli.transform().position(), where);
  GameConstants::isGamePaused = false;
  // One more step gives 1.00001, past the end. The loop restarts at exactly 0; the excess is not
  // carried over.
  heli.percentage = 0.99999f;
  h.Step();
  EXPECT_EQ(heli.percentage, 0);
}

TEST(PropsTest, ATriggerArmsItsColliderForGoodWhenSomethingEntersIt) {
  support::Harness h;
  EdgeClimbTriggerActivate* edge = nullptr;
  engine::BoxCollider* armed = nullptr;
  engine::GameObject* ball = nullptr;
  h.BuildScene("Edge", [&](engine::Scene& s) {
    engine::GameObject* zone = s.CreateObject("Zone");
    zone->AddComponent<engine::BoxCollider>()->isTrigger = true;
    edge = zone->AddComponent<EdgeClimbTriggerActivate>();
    armed = s.CreateObject("Edge")->AddComponent<engine::BoxCollider>();
    // Far below the zone at the origin, so that the falling ball meets the trigger first and not
    // this collider.
    armed->transform().SetPosition({0, -20, 0});
    // It starts disabled, so finding it enabled later can only be the trigger's work.
    armed->SetEnabled(false);
    edge->triggerToActivate = armed;
    ball = s.CreateObject("Ball");
    ball->transform().SetPosition({0, 3, 0});
    ball->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    ball->AddComponent<engine::Rigidbody>();
  });
  // The ball is still on its way down from y = 3 here, which shows that the trigger waits for
  // contact and does not arm the collider on starting.
  h.Step(10);
  EXPECT_FALSE(armed->enabled());
  ASSERT_TRUE(h.StepUntil([&] { return armed->enabled(); }, 3));
  h.StepSeconds(1);  // the ball has fallen through and out: the collider stays armed
  EXPECT_LT(ball->transform().position().y, -1);
  EXPECT_TRUE(armed->enabled());
}

}  // namespace
