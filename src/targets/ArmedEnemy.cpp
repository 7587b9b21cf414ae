/*
 * Drives an armed enemy through his attack: he follows his path, turns to face the camera, waits
 * out a warning, then shoots or launches. Update picks the stage from isStartFiring, which
 * FollowPath sets at the path's end. One timer paces the rest: Fire starts it, its first Toggle
 * makes ShootingTick open fire, and its second ends the attack until Fire is called again. Start
 * must run first, since it creates that timer and copies over what was stored on Enemy's side.
 * Death comes through HitMe here or through Enemy's flag, and both ways end in Collapse.
 */
#include "targets/ArmedEnemy.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "hunt/FPS.h"
#include "hunt/IncomingFireCue.h"
#include "hunt/SoundSource.h"
#include "hunt/Timer.h"
#include "state/GameConstants.h"
#include "targets/Area.h"
#include "targets/EnemyWithBazzuka.h"
#include "targets/EnemyWithGun.h"
#include "targets/Missile.h"

namespace {

constexpr int kRocketLauncher = 1;  // Area::AreaType::EnemyWithBazzuka

const char* TrueFalse(bool b) {
  return b ? "True" : "False";
}

}  // namespace

// Each address is taken through Self, so the members declared in this template are registered
// rather than the Enemy members they hide.
template <class Self>
void ArmedEnemy<Self>::Describe(engine::TypeBuilder<Self>& t) {
  t.template Inherit<Enemy>();
  t.template Field<bool>("isStartFiring", &Self::isStartFiring);
  t.template Field<engine::Ref<engine::GameObject>>("enemyWeapon", &Self::enemyWeapon);
  t.template Field<engine::Ref<engine::GameObject>>("enemyWeaponSpark", &Self::enemyWeaponSpark);
  t.template Field<bool>("displayStats", &Self::displayStats);
  t.Op("Fire", &Self::Fire);
  t.Op("decreaseHealth", &Self::decreaseHealth);
  t.Op("HitMe", &Self::HitMe);
  t.Op("EnableEnemyCamera", &Self::EnableEnemyCamera);
  t.Op("Pause", &Self::Pause);
  t.Op("Resume", &Self::Resume);
}

// Relies on the model being child 0. Enemy has the same lookup, but it is private there.
template <class Self>
engine::GameObject* ArmedEnemy<Self>::Model() const {
  engine::Transform* child = this->transform().GetChild(0);
  return child ? &child->gameObject() : nullptr;
}

template <class Self>
void ArmedEnemy<Self>::StopModelClips() {
  engine::GameObject* model = Model();
  if (auto* anim = model ? model->template GetComponent<engine::Animation>() : nullptr)
    anim->Stop();
}

template <class Self>
void ArmedEnemy<Self>::Start() {
  engine::GameObject& me = this->gameObject();
  // Taken before AddSoundSource runs, so the lookup finds the source the object came with and not
  // the added one.
  gunshot_ = me.template GetComponent<engine::AudioSource>();
  sound_helihit = engine::AudioClip::Load("Sound/Bullet hits the metal");
  sound_rocketLaunch = engine::AudioClip::Load("Sound/rocket launch");
  audio_helihit = AddSoundSource(me, sound_helihit, 2, false);

  timer_template = me.scene()->FindWithTag("Timer", true);
  weapon = me.scene()->Find(GameConstants::SelectedWeaponName, true);
  if (engine::GameObject* model = Model()) {
    engine::Transform* sign = model->transform().Find("Sign");
    warningSign = sign ? &sign->gameObject() : nullptr;
  }

  // self() matters here: a plain `components` would name Enemy's list, leaving the rifleman's own
  // list empty and Collapse with nothing to release.
  self().components.clear();
  for (engine::Rigidbody* rb : me.template GetComponentsInChildren<engine::Rigidbody>(true))
    self().components.emplace_back(rb);
  self().colliders.clear();
  for (engine::SphereCollider* c :
       me.template GetComponentsInChildren<engine::SphereCollider>(true))
    self().colliders.emplace_back(c);
  player = weapon ? weapon->template GetComponent<FPS>() : nullptr;
  // Kinematic bodies ignore forces, so physics leaves the limbs alone until Collapse releases
  // them.
  for (const auto& rb : self().components)
    if (rb) rb->isKinematic = true;

  if (enemyWeaponSpark) enemyWeaponSpark->SetActive(false);
  if (Timer* t = CreateTimer(1)) shootingTimer = t;

  // The hunt's hit handling reaches us as an Enemy: its banner call needs the controller.
  Enemy::player = player.get();
  // A spawn area hands over its kind, its path and the path's number through Enemy's side.
  area = Enemy::area.get();
  areaType = static_cast<int>(Enemy::areaType);
  pathNo_ = Enemy::pathNo_;
  // A path already set on this side wins; Enemy's is only a fallback.
  if (paths.empty() && !Enemy::paths.empty()) SetPathPoints(Enemy::paths);
}

template <class Self>
void ArmedEnemy<Self>::OnDestroy() {
  // The shooting timer is a copy of its own in the scene; it goes with its owner.
  if (Timer* t = shootingTimer.get()) engine::Destroy(&t->gameObject());
}

template <class Self>
void ArmedEnemy<Self>::SetPathPoints(const std::vector<engine::Vec3>& points) {
  if (isHit) return;
  paths = points;
  this->gameObject().SetActive(true);
  engine::GameObject* model = Model();
  if (auto* anim = model ? model->template GetComponent<engine::Animation>() : nullptr)
    anim->SetSpeed("Running", 4);
}

template <class Self>
void ArmedEnemy<Self>::Fire() {
  if (isHit || GameConstants::isGamePaused || GameConstants::isGameOver) return;
  isFiring = true;
  if (warningSign) warningSign->SetActive(true);
  if (Timer* t = shootingTimer.get()) {
    t->reset();
    // The launcher's wait is a whole number from 8 to 13, as the upper bound is excluded. When it
    // runs out, ShootingTick opens fire.
    t->SetTimeDuration(
        areaType == kRocketLauncher ? static_cast<float>(engine::Random::Range(8, 14)) : 3.0f);
    t->StartTimer();
  }
  fireRate = 0.1f;
}

template <class Self>
void ArmedEnemy<Self>::Update() {
  // Two separate flags share this name: Enemy's and the one declared here. Setting ours at once
  // makes Collapse run a single time, and testing before the pause check lets the body fall even
  // while the game is paused.
  if (Enemy::isHit && !isHit) {
    // Killed by the hunt through Enemy, which counted the kill.
    isHit = true;
    Collapse();
    return;
  }
  if (isHit || GameConstants::isGamePaused || GameConstants::isGameOver) return;
  if (displayStats) LogStats();

  if (isStartFiring) {
    // Launch and Shot use enemyWeapon without a check of their own, so this guard has to stay
    // ahead of them.
    if (!enemyWeapon) return;
    Aim();
    // Runs before the shot test, so a burst that has just opened can fire in this same frame and
    // one that has just ended cannot.
    if (Timer* t = shootingTimer.get(); t && t->Toggle()) ShootingTick();
    if (areaType != kRocketLauncher && isFireNow && engine::Time::time() > nextFire) Shot();
    return;
  }
  if (!paths.empty()) FollowPath();
}

template <class Self>
void ArmedEnemy<Self>::LogStats() {
  Timer* t = shootingTimer.get();
  engine::Log::Write("isFireNow:(", TrueFalse(isFireNow), ") isHit:(", TrueFalse(isHit),
                     ") FireRate:(", fireRate, ")  shootingTime:(",
                     t ? t->GetElapsedSeconds() : 0.0f, ")");
}

template <class Self>
void ArmedEnemy<Self>::Aim() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Transform& me = this->transform();
  const engine::Vec3 eye = cam->transform().position();
  // Keeping his own height in the target makes him turn about the vertical axis only, without
  // tilting up or down.
  me.LookAt(engine::Vec3(eye.x, me.position().y, eye.z));
}

template <class Self>
void ArmedEnemy<Self>::ShootingTick() {
  // Safe to dereference only because Update has just tested the timer; any new caller must do the
  // same.
  Timer& t = *shootingTimer;
  if (isFireNow) {  // the burst or the launch is over
    isFireNow = false;
    isFiring = false;
    if (areaType != kRocketLauncher && enemyWeaponSpark) enemyWeaponSpark->SetActive(false);
    t.Stop();
    return;
  }
  if (areaType == kRocketLauncher) {
    Launch();
    return;
  }
  // Zero lets the first shot go at once; Shot then spaces the others by fireRate.
  nextFire = 0;
  t.SetTimeDuration(static_cast<float>(engine::Random::Range(1, 3)));
  t.reset();
  t.StartTimer();
  isFireNow = true;
  if (warningSign) warningSign->SetActive(false);
}

template <class Self>
void ArmedEnemy<Self>::Launch() {
  // The rocket is child 0 of the weapon and only a copy flies, so the original stays in the
  // launcher. Without that child the sound, the cue and the timer still run.
  engine::Transform* rocket = enemyWeapon->transform().GetChild(0);
  if (rocket) {
    engine::GameObject* copy =
        engine::Instantiate(rocket->gameObject(), rocket->position(), rocket->rotation());
    if (auto* missile = copy->template GetComponent<Missile>())
      missile->setTargetObject(weapon.get());
  }
  nextFire = 0;
  Timer& t = *shootingTimer;
  // Nothing more is launched in these two seconds; the next Toggle merely clears the firing flags.
  t.SetTimeDuration(2);
  t.reset();
  t.StartTimer();
  isFireNow = true;
  if (warningSign) warningSign->SetActive(false);
  if (audio_helihit) audio_helihit->PlayOneShot(sound_rocketLaunch);
  IncomingFireCue::OnIncomingFire.Raise(enemyWeapon->transform().position(),
                                        IncomingFireCue::Kind::Rocket);
}

template <class Self>
void ArmedEnemy<Self>::Shot() {
  nextFire = engine::Time::time() + fireRate;
  if (gunshot_) gunshot_->Play();
  if (enemyWeaponSpark) enemyWeaponSpark->SetActive(true);
  IncomingFireCue::OnIncomingFire.Raise(enemyWeapon->transform().position(),
                                        IncomingFireCue::Kind::Rifle);
  // A draw of 9 out of 0 to 9 wounds the player, one shot in ten. The other nine in ten draw
  // again, and 0 or 1 plays the metal hit: 0.9 x 0.2, or 18% of shots.
  if (engine::Random::Range(0, 10) == 9) {
    if (FPS* p = player.get()) p->DoDamage();
  } else if (engine::Random::Range(0, 10) <= 1) {
    if (audio_helihit) audio_helihit->Play();  // the bullet strikes metal near the player
  }
}

template <class Self>
void ArmedEnemy<Self>::FollowPath() {
  engine::Transform& me = this->transform();
  me.LookAt(engine::Tween::PointOnPath(paths, pathPercentage + 0.1f));
  engine::Tween::PutOnPath(me, paths, pathPercentage);
  // The step ignores frame time: 1 / 0.005 is about 200 frames for the whole path, whatever its
  // length, so roughly 3.3 s at 60 frames per second.
  pathPercentage += 0.005f;  // per frame
  if (pathPercentage >= 1) {
    isStartFiring = true;
    engine::GameObject* model = Model();
    if (auto* anim = model ? model->template GetComponent<engine::Animation>() : nullptr)
      anim->Play("Idle");
  }
}

// A single call kills: health is not consulted. The root's own body is released here, then HitMe
// does the rest.
template <class Self>
void ArmedEnemy<Self>::decreaseHealth() {
  if (isHit) return;
  StopModelClips();
  if (auto* body = this->template GetComponent<engine::Rigidbody>()) body->isKinematic = false;
  HitMe();
}

template <class Self>
void ArmedEnemy<Self>::HitMe() {
  if (isHit) return;
  // Set before anything else, so a repeated hit neither counts a second kill nor collapses him
  // again.
  isHit = true;
  CountKill(player.get());
  Collapse();
}

template <class Self>
void ArmedEnemy<Self>::Collapse() {
  for (const auto& rb : self().components)
    if (rb) rb->isKinematic = false;
  for (const auto& c : self().colliders)
    if (c) engine::Destroy(c.get());
  if (enemyWeaponSpark) enemyWeaponSpark->SetActive(false);
  StopModelClips();
  if (Timer* t = shootingTimer.get()) t->Stop();
  // Only the launcher is destroyed; a rifleman keeps his gun.
  if (areaType == kRocketLauncher && enemyWeapon) engine::Destroy(enemyWeapon.get());
}

template <class Self>
void ArmedEnemy<Self>::EnableEnemyCamera() {
  if (engine::Transform* cam = this->transform().GetChild(1)) cam->gameObject().SetActive(true);
}

// Returns null when the scene has no template. He then still walks and aims, but Update never
// reaches ShootingTick.
template <class Self>
Timer* ArmedEnemy<Self>::CreateTimer(int delay) {
  engine::GameObject* templ = timer_template.get();
  if (!templ) {
    engine::Log::Write(engine::Scene::PathOf(this->gameObject()),
                       ": no object tagged \"Timer\" to copy");
    return nullptr;
  }
  return ::CreateTimer(*templ, static_cast<float>(delay));
}

// The member bodies live in this source file and the header declares these instantiations extern,
// so another armed class needs its own line in both places.
template class ArmedEnemy<EnemyWithGun>;
template class ArmedEnemy<EnemyWithBazzuka>;
