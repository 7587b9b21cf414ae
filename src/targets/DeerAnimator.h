#pragma once
#include "engine/core/Component.h"

// On an animal model of a scripted scene: keeps the model's rigid body kinematic, so the clips
// and movers place it and physics only reports its contacts.
class DeerAnimator : public engine::Component {
 public:
  void Start() override;
};
