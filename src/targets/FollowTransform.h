#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Copies another object's position (and with faceForward its forward direction) onto
// thisTransform every frame. Nothing moves until the scene names the object to move.
class FollowTransform : public engine::Component {
 public:
  engine::Ref<engine::GameObject> targetTransform;
  bool faceForward = false;
  engine::Ref<engine::GameObject> thisTransform;

  void Update() override;
  void SetTarget(engine::GameObject* target);
};
