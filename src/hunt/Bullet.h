#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
}  // namespace engine
class FPS;

// The slow-motion final bullet: flies from the muzzle to the struck collider, speeding up from
// a crawl with its camera riding along; on arrival it kills the animal, shows the blood and the
// floating headshot text, pulls the camera back, and 2 s later hands over to the mission's
// evaluation.
class Bullet : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::GameObject> targetEnemy;
  bool isDestroyMe = false;
  float speed = 2;
  engine::Ref<engine::AudioSource> audio_fire;
  std::shared_ptr<engine::AudioClip> sound_headHit;
  engine::Ref<engine::GameObject> headHit;
  engine::Quat bulletPreviousRotation{1, 0, 0, 0};
  engine::Ref<FPS> player;
  engine::RaycastHit hit;

  void Start() override;
  void FixedUpdate() override;
  void setTargetObject(engine::GameObject* obj);
  void showCamera();
  void CollisionDetected();
  engine::Routine EnableFiring();
};
