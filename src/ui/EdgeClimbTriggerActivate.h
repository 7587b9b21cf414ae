#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider;
}

// Arms a collider for good the first time anything enters this object's trigger.
class EdgeClimbTriggerActivate : public engine::Component {
 public:
  engine::Ref<engine::BoxCollider> triggerToActivate;

  void OnTriggerEnter(engine::Collider& other) override;
};
