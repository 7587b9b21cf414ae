#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// On a hurdle with a collider: an animal whose root's name contains "Deer" jumps when its
// model touches it. The path movement goes on under the jump.
class HurdleDetection : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
  // A hurdle built as a trigger works the same.
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Touched(engine::GameObject* other);
};
