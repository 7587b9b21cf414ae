// The armed poachers of the camp: their fire cycles, their death, and what the hunt makes of it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "hunt/Timer.h"
#include "targets/Missile.h"
#include "targets/OutpostFixture.h"

namespace {

// The length of an ordinary frame, used as the tolerance below because a change can only be seen
// at the end of the frame in which it happened.
constexpr float kFrame = 1.0f / 60;

TEST(ArmedEnemyTest, RiflemanWarnsThreeSecondsThenFiresOneBurstOfShotsATenthOfASecondApart) {
  outpost::Camp c;
  EnemyWithGun* r = c.AtPost<EnemyWithGun>();
  ASSERT_TRUE(r);
  // The "Idle" clip's Fire event starts the cycle half a second after he reaches his post.
  ASSERT_TRUE(c.h.StepUntil([&] { return r->isFiring; }, 1));
  // The warning time is measured from here, the first frame in which the cycle is seen running.
  const float fired = engine::Time::time();
  EXPECT_TRUE(r->warningSign->activeSelf());
  EXPECT_FALSE(r->enemyWeaponSpark->activeSelf());

  std::vector<float> shots;
  float burstStart = -1;
  int frames = 0;
  // A shot is recognised by nextFire moving on, so the value before the burst is the baseline.
  float last = r->nextFire;
  // The frame limit stops the test from hanging when the cycle does not end; 600 ordinary frames
  // are ten seconds, twice the longest expected cycle of about five.
  while (r->isFiring && frames < 600) {
    // A few long frames in the burst: still one shot a frame at most.
    const bool slow = burstStart >= 0 && frames % 20 == 0;
    c.h.app().Frame(slow ? 0.1f : kFrame);
    ++frames;
    // Recorded before the shot check, so a shot in the burst's first frame counts as zero seconds
    // after its start.
    if (r->isFireNow && burstStart < 0) burstStart = engine::Time::time();
    if (r->nextFire != last) {
      shots.push_back(engine::Time::time());
      last = r->nextFire;
      EXPECT_TRUE(r->enemyWeaponSpark->activeSelf());
    }
  }
  const float burstEnd = engine::Time::time();
  ASSERT_GE(burstStart, 0);
  EXPECT_NEAR(burstStart - fired, 3, kFrame + 1e-3);
  EXPECT_GE(burstEnd - burstStart, 1 - 1e-3);
  // A burst lasts at most two seconds, and the 0.1 allows for a long frame that runs past its end.
  EXPECT_LE(burstEnd - burstStart, 2 + 0.1 + 1e-3);
  // At 60 frames a second a tenth of a second takes six or seven frames. Seven are 0.117 s, which
  // gives about eight shots in the shortest burst of one second; a minimum of seven leaves room
  // for the long frames.
  ASSERT_GE(shots.size(), 7u);
  EXPECT_GE(shots.front() - burstStart, 0);
  for (std::size_t i = 1; i < shots.size(); ++i)
    EXPECT_GE(shots[i] - shots[i - 1], 0.1f - 1e-4) << i;
  EXPECT_FALSE(r->isFireNow);
  EXPECT_FALSE(r->warningSign->activeSelf());
  EXPECT_FALSE(r->enemyWeaponSpark->activeSelf());
}

TEST(ArmedEnemyTest,
     RocketManWarnsEightToThirteenSecondsLaunchesOneHomingRocketAndEndsTwoSecondsLater) {
  outpost::Camp c;
  EnemyWithBazzuka* b = c.AtPost<EnemyWithBazzuka>(60);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->areaType, 1);  // handed over by his area through Enemy
  ASSERT_TRUE(c.h.StepUntil([&] { return b->isFiring; }, 1));
  const float fired = engine::Time::time();
  // Missiles without a target are left out, so only launched ones are counted.
  auto flying = [&] {
    std::vector<Missile*> out;
    for (Missile* m : c.h.scene().FindObjectsOfType<Missile>())
      if (m->targetEnemy) out.push_back(m);
    return out;
  };
  // Counted before the launch, so the check below is for exactly one more rocket, whatever was
  // already in flight.
  const std::size_t before = flying().size();
  // One second more than the longest warning, 13 seconds.
  ASSERT_TRUE(c.h.StepUntil([&] { return b->isFireNow; }, 14));
  const float warning = engine::Time::time() - fired;
  EXPECT_GE(warning, 8 - 1e-3);
  EXPECT_LE(warning, 13 + kFrame + 1e-3);
  // A measured 10.01 rounds to 10 and is off by 0.01, within one frame of 0.0167; a warning of
  // 10.5 would fail.
  EXPECT_NEAR(warning, std::round(warning), kFrame + 1e-3);  // whole seconds
  EXPECT_FALSE(b->warningSign->activeSelf());
  const auto rockets = flying();
  ASSERT_EQ(rockets.size(), before + 1);
  EXPECT_EQ(rockets.back()->targetEnemy.get(), &c.h.Object("Hunt/PlayerRig/View"));
  const float launched = engine::Time::time();
  ASSERT_TRUE(c.h.StepUntil([&] { return !b->isFiring; }, 3));
  EXPECT_NEAR(engine::Time::time() - launched, 2, kFrame + 1e-3);
}

// Shot the way the rifle's hit is resolved: the hunt kills him as an Enemy, and he falls as his
// own death says.
template <class T>
void ShotPoacherFallsAsARagdoll(bool keepsWeapon) {
  outpost::Camp c;
  T* e = c.template AtPost<T>(60);
  ASSERT_TRUE(e);
  engine::Transform* headPart = e->transform().GetChild(0)->Find("Head");
  ASSERT_TRUE(headPart);
  engine::GameObject* head = &headPart->gameObject();
  const float headY = head->transform().position().y;
  const int kills = GameConstants::totalKills;
  // His root's source is his gunshot: he is shot before his first burst and dies without it.
  auto* gunshot = e->gameObject().template GetComponent<engine::AudioSource>();
  ASSERT_TRUE(gunshot);
  ASSERT_FALSE(gunshot->isPlaying());

  c.Shoot(*e);
  EXPECT_FALSE(gunshot->isPlaying()) << "his own gunshot as he dies";
  c.h.Step(2);
  EXPECT_FALSE(gunshot->isPlaying()) << "his own gunshot as he dies";
  EXPECT_TRUE(e->isHit);
  EXPECT_EQ(GameConstants::totalKills, kills + 1);
  EXPECT_EQ(c.p.TextOf("Hunt/HUD/TopRight/KillPanel/Kills"), "1/3");
  for (engine::Rigidbody* rb :
       e->gameObject().template GetComponentsInChildren<engine::Rigidbody>(true))
    if (&rb->gameObject() != &e->gameObject()) {
      EXPECT_FALSE(rb->isKinematic) << rb->gameObject().name;
    }
  EXPECT_TRUE(
      e->gameObject().template GetComponentsInChildren<engine::SphereCollider>(true).empty());
  EXPECT_FALSE(e->transform()
                   .GetChild(0)
                   ->gameObject()
                   .template GetComponent<engine::Animation>()
                   ->isPlaying());
  EXPECT_EQ(static_cast<bool>(e->enemyWeapon), keepsWeapon);

  // A second shot at the corpse and its own HitMe change nothing.
  e->HitMe();
  e->decreaseHealth();
  c.h.Step(60);
  EXPECT_EQ(GameConstants::totalKills, kills + 1);
  EXPECT_EQ(e->GetHealth(), 5);
  EXPECT_LT(head->transform().position().y, headY - 0.5f);
}

TEST(ArmedEnemyTest, ShotRiflemanFallsAsARagdollAndKeepsHisRifle) {
  ShotPoacherFallsAsARagdoll<EnemyWithGun>(true);
}
TEST(ArmedEnemyTest, ShotRocketManFallsAsARagdollAndLosesHisLauncher) {
  ShotPoacherFallsAsARagdoll<EnemyWithBazzuka>(false);
}

TEST(ArmedEnemyTest, ABurstWhoseShooterIsDestroyedEndsWithHimAndTakesHisTimer) {
  outpost::Camp c;
  EnemyWithGun* r = c.AtPost<EnemyWithGun>();
  ASSERT_TRUE(r);
  // Five seconds cover the three-second warning, so he is destroyed in the middle of his burst.
  ASSERT_TRUE(c.h.StepUntil([&] { return r->isFireNow; }, 5));
  // Held through a Ref of its own, because r must not be read once its object is gone; the Ref
  // turns false when the timer is destroyed.
  engine::Ref<Timer> timer = r->shootingTimer;
  engine::Destroy(&r->gameObject());
  c.h.Step(30);
  EXPECT_FALSE(timer);
}

}  // namespace
