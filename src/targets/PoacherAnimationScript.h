#pragma once
#include "engine/core/Component.h"

// On a poacher's model: the "Idle" clip calls Fire where the poacher is to raise his weapon;
// this hands the call to the armed enemy on the model's parent.
class PoacherAnimationScript : public engine::Component {
 public:
  void Fire();
};
