#pragma once
#include "engine/core/Component.h"

// Spins a displayed model one degree a frame about the world up axis.
class WeaponRotation : public engine::Component {
 public:
  void Update() override;
};
