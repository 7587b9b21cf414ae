#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Collider;
class GameObject;
}  // namespace engine

class FPS;

// The rocket-launcher man's rocket: once given a target it flies at `speed` towards the target's
// current position (standing still while the hunt is paused or over) and explodes on the first
// collider tagged "PlayerCollider" it meets, passing everything else by.
class Missile : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::GameObject> targetEnemy;
  bool isDestroyMe = false;
  float speed = 25;
  engine::Ref<engine::AudioSource> audio_fire;
  std::shared_ptr<engine::AudioClip> sound_headHit;
  engine::Ref<engine::GameObject> explosion_template;
  engine::Ref<engine::GameObject> smoke_trail;
  engine::Ref<FPS> player;

  // The target is `obj`'s parent: the rifle's holder, which is the player's view.
  void setTargetObject(engine::GameObject* obj);
  void setPlayer(FPS* p) { player = p; }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Contact(const engine::Collider& other);
};
