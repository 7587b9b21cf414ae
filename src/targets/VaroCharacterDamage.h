#pragma once
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class CapsuleCollider;
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

// A generic damage receiver with hit points: at 0 it raises OnDie with its own object and
// removes that object 5 s later. Its callers are the scene and the first-person controller.
class VaroCharacterDamage : public engine::Component {
 public:
  // Listeners wired in the scene; an operation taking an object gets the dying one.
  std::vector<engine::Binding> OnDie;
  bool hitHeadShot = false;
  engine::Ref<engine::CapsuleCollider> headCollider;
  float hitPoints = 100;

  void Start() override;
  // Only `damage` counts; the rest describes the attack for receivers that care.
  void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                   engine::GameObject* attacker, bool isPlayer, bool isExplosion,
                   engine::Rigidbody* hitBody, float bodyForce);
  // True, remembering it in hitHeadShot, when the collider's object is tagged "Head".
  bool isHeadshot(const engine::Collider& hitCollider);
  // By name (a clip event, a button): damage only.
  void ApplyDamageOp(float damage);
};
