// The rocket of the camp's rocket men, launched by hand from its template in the launcher.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Explosion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "targets/Missile.h"
#include "targets/OutpostFixture.h"

namespace {

constexpr const char* kTemplate = "Areas/RocketMen/RocketMan/Model/Torso/Weapon/Rocket";

struct Launch : outpost::Camp {
  // A rocket 40 m in front of the player, flying at his rifle.
  Missile* Fire(engine::GameObject* at = nullptr) {
    engine::GameObject& templ = h.Object(kTemplate);
    engine::GameObject* copy = engine::Instantiate(templ, {0, 16, 30}, engine::Quat(1, 0, 0, 0));
    auto* m = copy->GetComponent<Missile>();
    m->setTargetObject(at ? at : &h.Object("Hunt/PlayerRig/View/Rifle"));
    h.Step();
    return m;
  }
  // Blasts of this test: explosions outside any poacher's launcher.
  int Blasts() {
    int n = 0;
    for (engine::Explosion* e : h.scene().FindObjectsOfType<engine::Explosion>())
      if (!e->transform().parent()) ++n;
    return n;
  }
};

TEST(MissileTest, OnlyThePlayersColliderSetsItOff) {
  Launch l;
  Missile* m = l.Fire();
  engine::Ref<Missile> rocket(m);
  for (const char* tag : {"Untagged", "DeerCollider", "Player", "MainCamera", "Area"}) {
    engine::GameObject* thing = l.h.scene().CreateObject(std::string("Thing") + tag);
    thing->tag = tag;
    auto* c = thing->AddComponent<engine::SphereCollider>();
    engine::Collision touch;
    touch.collider = c;
    m->OnCollisionEnter(touch);
    m->OnTriggerEnter(*c);
    l.h.Step();
    ASSERT_TRUE(rocket) << tag;
    EXPECT_FALSE(m->isDestroyMe) << tag;
  }
  // The real thing: it flies into the trigger that follows the player's view.
  const engine::Vec3 rig = l.h.Object("Hunt/PlayerRig").transform().localPosition();
  ASSERT_TRUE(l.h.StepUntil([&] { return !rocket; }, 5));
  EXPECT_EQ(l.Blasts(), 1);
  for (engine::Explosion* e : l.h.scene().FindObjectsOfType<engine::Explosion>()) {
    if (e->transform().parent()) continue;
    EXPECT_EQ(e->power, 0);
    EXPECT_EQ(e->radius, 0);
  }
  l.h.Step(3);
  EXPECT_NE(l.h.Object("Hunt/PlayerRig").transform().localPosition(), rig);  // the view shakes
  // The blast goes after a few seconds.
  l.h.StepSeconds(5);
  EXPECT_EQ(l.Blasts(), 0);
}

TEST(MissileTest, StandsStillWhileTheHuntIsPausedAndFliesOnWhenItResumes) {
  Launch l;
  l.p.Click("Hunt/HUD/PauseButton");
  ASSERT_TRUE(GameConstants::isGamePaused);
  Missile* m = l.Fire();
  engine::Ref<Missile> rocket(m);
  const engine::Vec3 at = m->transform().position();
  l.h.StepSeconds(2);
  ASSERT_TRUE(rocket);
  EXPECT_EQ(m->transform().position(), at);
  EXPECT_EQ(m->GetComponent<engine::Rigidbody>()->velocity, engine::Vec3(0));
  l.p.Click("Hunt/Dialogs/PauseDialog/Panel/ResumeButton");
  ASSERT_FALSE(GameConstants::isGamePaused);
  l.h.Step(10);
  ASSERT_TRUE(rocket);
  EXPECT_LT(m->transform().position().z, at.z - 2);
  EXPECT_TRUE(l.h.StepUntil([&] { return !rocket; }, 5));
}

TEST(MissileTest, OutlivesItsShooterAndLetsGoOfATargetThatIsDestroyed) {
  Launch l;
  // The shooter goes: the rocket flies on and goes off at the player.
  EnemyWithBazzuka* b = l.AtPost<EnemyWithBazzuka>(60);
  ASSERT_TRUE(b);
  ASSERT_TRUE(l.h.StepUntil([&] { return b->isFireNow; }, 15));
  engine::Destroy(&b->gameObject());
  l.h.Step();
  Missile* launched = nullptr;
  for (Missile* m : l.h.scene().FindObjectsOfType<Missile>())
    if (m->targetEnemy && !m->transform().parent()) launched = m;
  ASSERT_TRUE(launched);
  engine::Ref<Missile> first(launched);
  EXPECT_TRUE(l.h.StepUntil([&] { return !first; }, 6));

  // The target goes: the handle reads empty, the rocket stops homing and nothing is called on
  // what is gone; the player's collider still ends it, without a blast.
  engine::GameObject* decoy = l.h.scene().CreateObject("Decoy");
  decoy->transform().SetPosition({0, 16, 60});
  engine::GameObject* held = l.h.scene().CreateObject("Held", &decoy->transform());
  Missile* m = l.Fire(held);
  engine::Ref<Missile> rocket(m);
  EXPECT_EQ(m->targetEnemy.get(), decoy);
  engine::Destroy(decoy);
  l.h.Step(5);
  ASSERT_TRUE(rocket);
  EXPECT_FALSE(m->targetEnemy);
  const int blasts = l.Blasts();
  m->OnTriggerEnter(*l.h.Object("PlayerCollider").GetComponent<engine::SphereCollider>());
  l.h.Step();
  EXPECT_FALSE(rocket);
  EXPECT_EQ(l.Blasts(), blasts);
}

}  // namespace
