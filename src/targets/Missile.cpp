/*
 * Steers a rocket at a target and ends its flight on the player's collider. Nothing happens until
 * setTargetObject frees the body and names the target; from then on Update re-aims the rocket each
 * frame. Solid and trigger contacts both go to Contact, which raises isDestroyMe, and that flag
 * stops the steering and any second hit.
 */
#include "targets/Missile.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Explosion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "hunt/FPS.h"
#include "hunt/SoundSource.h"
#include "state/GameConstants.h"

namespace {
const bool registered = engine::Register<Missile>("Missile", [](engine::TypeBuilder<Missile>& t) {
  t.Field("speed", &Missile::speed);
  t.Field("explosion_template", &Missile::explosion_template);
  t.Field("smoke_trail", &Missile::smoke_trail);
  t.Field("player", &Missile::player);
  t.Op("setTargetObject", &Missile::setTargetObject);
});

// An explosion's effect stays until its fire and smoke are gone.
constexpr float kExplosionLifetime = 4;
}  // namespace

void Missile::Start() {
  // The camera is looked up on the second child, so the order of the rocket's children matters;
  // without that child cam stays empty.
  if (engine::Transform* c1 = transform().GetChild(1))
    cam = c1->gameObject().GetComponent<engine::Camera>();
  sound_headHit = engine::AudioClip::Load("Sound/NearExplosionA");
  audio_fire = AddSoundSource(gameObject(), sound_headHit, 1, false);
}

// With a null object or one without a parent the target is empty, and Update leaves the velocity
// alone.
void Missile::setTargetObject(engine::GameObject* obj) {
  engine::Transform* parent = obj ? obj->transform().parent() : nullptr;
  targetEnemy = parent ? &parent->gameObject() : nullptr;
  // A kinematic body ignores its velocity, so it must be released before Update can fly it.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = false;
  if (smoke_trail) smoke_trail->SetActive(true);
}

void Missile::Update() {
  engine::GameObject* target = targetEnemy.get();
  if (isDestroyMe || !target) return;
  transform().LookAt(target->transform().position());
  auto* body = GetComponent<engine::Rigidbody>();
  if (!body) return;
  const bool still = GameConstants::isGamePaused || GameConstants::isGameOver;
  // The velocity is set to zero rather than left alone, as the body would otherwise coast on at
  // its last speed during a pause.
  body->velocity = still ? engine::Vec3(0) : transform().forward() * speed;
}

void Missile::OnCollisionEnter(const engine::Collision& collision) {
  if (const engine::Collider* other = collision.collider.get()) Contact(*other);
}

// The player's collider may be a trigger, so that the rifle's own shots pass through it.
void Missile::OnTriggerEnter(engine::Collider& other) {
  Contact(other);
}

void Missile::Contact(const engine::Collider& other) {
  if (!other.gameObject().CompareTag("PlayerCollider") || isDestroyMe) return;
  if (FPS* p = player.get()) p->shakeHelicopter();
  // Set before the effects below, so another contact with the player's colliders cannot shake,
  // sound or wound again.
  isDestroyMe = true;
  if (engine::AudioSource* source = audio_fire.get()) source->PlayOneShot(sound_headHit);
  // Made kinematic again, so the rocket stops where it struck.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  if (engine::GameObject* target = targetEnemy.get()) {
    // The target is the rifle's holder, so the message goes to the top object of its hierarchy.
    target->transform().root()->gameObject().SendMessage("HitMe");
    if (engine::GameObject* templ = explosion_template.get()) {
      engine::GameObject* blast =
          engine::Instantiate(*templ, transform().position(), transform().rotation());
      // The template may be inactive in the scene, and its copy would then start inactive too.
      blast->SetActive(true);
      // The blast is for the eye: it pushes nothing.
      for (engine::Explosion* e : blast->GetComponentsInChildren<engine::Explosion>(true)) {
        e->power = 0;
        e->radius = 0;
      }
      engine::Destroy(blast, kExplosionLifetime);
    }
  }
  for (engine::MeshRenderer* part :
       gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    engine::Destroy(&part->gameObject());
  engine::Destroy(&gameObject());
}
