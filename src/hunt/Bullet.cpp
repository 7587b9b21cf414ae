#include "hunt/Bullet.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/io/Store.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "hunt/FPS.h"
#include "hunt/HuntSeconds.h"
#include "hunt/SoundSource.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"
#include "targets/Enemy.h"

using engine::GameObject;

namespace {
const bool registered = engine::Register<Bullet>("Bullet", [](engine::TypeBuilder<Bullet>& t) {
  t.Field("speed", &Bullet::speed);
  t.Op("setTargetObject", &Bullet::setTargetObject);
  t.Op("showCamera", &Bullet::showCamera);
  t.Op("CollisionDetected", &Bullet::CollisionDetected);
});

}  // namespace

void Bullet::setTargetObject(GameObject* obj) {
  targetEnemy = obj;
  player = FPS::Find();
}

// The children are found by position: child 1 carries the camera that Start looks up, and child 2
// is destroyed at the strike. Reordering them in the object breaks both.
void Bullet::showCamera() {
  if (engine::Transform* c2 = transform().GetChild(2)) c2->gameObject().SetActive(true);
  if (engine::Transform* c1 = transform().GetChild(1)) c1->gameObject().SetActive(true);
  bulletPreviousRotation = transform().rotation();
}

void Bullet::Start() {
  if (engine::Transform* c1 = transform().GetChild(1)) cam = c1->gameObject().GetComponent<engine::Camera>();
  sound_headHit = engine::AudioClip::Load("Sound/head hit");
  audio_fire = AddSoundSource(gameObject(), sound_headHit, PrefKeys::SoundVolume(), false);
}

void Bullet::FixedUpdate() {
  // The object lives on after the strike until EnableFiring ends, so without this check later
  // steps would steer it and strike again.
  if (isDestroyMe) return;
  // A target that vanished in flight (its spawn area took it away) still ends the shot: the
  // kill was counted when it was fired, and the hunt must be judged. No death will end the
  // slow motion, so the strike does.
  if (!targetEnemy) {
    GameConstants::isSlowMotionBullet = false;
    CollisionDetected();
    return;
  }
  transform().LookAt(targetEnemy->transform().position());
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  if (GameConstants::isGamePaused || GameConstants::isGameOver) {
    // Without this the body would glide on with the velocity from its last step.
    if (body) body->velocity = engine::Vec3(0);
    return;
  }
  if (body) body->velocity = transform().forward() * speed;
  // Grows on each step that is not paused, so ten steps add 8. The velocity above still uses the
  // value from before the increase, while the passing test below uses the new one.
  speed += 0.8f;
  if (engine::Physics::Raycast(transform().position(), transform().forward(), hit)) {
    GameObject* g = hit.gameObject();
    // Past about 2 units a step (a long shot), the bullet could step over the 2-unit window and
    // swing about its target for ever: a collider it would pass within this step is struck too.
    const bool passing = hit.distance <= speed * engine::Time::kFixedDelta;
    // The cast drops the fraction, so any distance below 2 counts as close: 1.9 becomes 1 and
    // strikes, while 2.0 strikes only if passing holds.
    if (g && g->tag == "DeerCollider" && (static_cast<int>(hit.distance) <= 1 || passing) && !isDestroyMe)
      CollisionDetected();
  }
}

void Bullet::CollisionDetected() {
  isDestroyMe = true;
  if (auto* first = gameObject().GetComponent<engine::AudioSource>()) {
    first->volume = PrefKeys::SoundVolume();
    first->PlayOneShot(sound_headHit);
  }
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = true;

  if (targetEnemy) {
    transform().LookAt(targetEnemy->transform().position());
    transform().SetRotation(bulletPreviousRotation);
    transform().Translate({0, 0, -4}, engine::Space::Self);

    if (Enemy* enemy = targetEnemy->transform().root()->gameObject().GetComponent<Enemy>()) {
      enemy->isHitInHead = true;
      enemy->HitMe();
    }
    const int which = engine::Random::Range(1, 3);
    if (auto* first = gameObject().GetComponent<engine::AudioSource>()) {
      first->volume = PrefKeys::SoundVolume();
      first->PlayOneShot(engine::AudioClip::Load("Sound/EnemyDeathSound" + std::to_string(which)));
    }
    if (GameObject* blood = engine::Resources::LoadPrefab("Models/BulletImpacts/Resources/effects/impactBlood")) {
      GameObject* copy = engine::Instantiate(*blood, targetEnemy->transform().position(), engine::Quat(1, 0, 0, 0));
      copy->SetActive(true);
      if (engine::Transform* c0 = copy->transform().GetChild(0))
        if (auto* ps = c0->gameObject().GetComponent<engine::ParticleSystem>()) ps->playbackSpeed = 0.4f;
      copy->transform().LookAt(transform().position());
      for (auto* ps : copy->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play();
      engine::Destroy(copy, 3);
    }
    headHit = engine::SceneManager::activeScene().Find("HeadshotText", true);
    if (headHit) {
      engine::TweenArgs fadeOut;
      fadeOut.alpha = 0;
      fadeOut.amount = 1;
      engine::Tween::FadeTo(*headHit, fadeOut);
      engine::TweenArgs rise;
      rise.delay = 0.1f;
      rise.y = headHit->transform().position().y + 2;
      rise.time = 3;
      engine::Tween::MoveTo(*headHit, rise);
      engine::TweenArgs fadeIn;
      fadeIn.delay = 0;
      fadeIn.alpha = 1;
      fadeIn.amount = 0;
      engine::Tween::FadeTo(*headHit, fadeIn);
    }
  } else {
    // The hunt counted the vanished target as its final kill: so does the lifetime count.
    Enemy::CountKill(player.get());
  }

  // The bullet becomes invisible; its camera stays.
  if (engine::Transform* c2 = transform().GetChild(2)) engine::Destroy(&c2->gameObject());
  for (engine::Transform* child : transform().children())
    if (child->gameObject().GetComponent<engine::MeshRenderer>()) engine::Destroy(&child->gameObject());

  StartRoutine(EnableFiring());

  if (cam) {
    cam->transform().Translate({0, 0, -25}, engine::Space::Self);
    if (targetEnemy) cam->transform().LookAt(targetEnemy->transform().position());
  }
}

engine::Routine Bullet::EnableFiring() {
  // The hand-over waits while the hunt is paused: the results come after Resume.
  HuntSeconds wait(2);
  do co_await engine::NextFrame{};
  while (!wait.Over());
  if (FPS* p = player.get(); p && !GameConstants::isGameOver && !p->left()) {
    p->SetFireEnable(true);
    p->MissionSuccessfull();
  }
  engine::Destroy(&gameObject());
}
