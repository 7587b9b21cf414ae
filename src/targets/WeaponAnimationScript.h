#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FPS;

// On the rifle model: lets its clips carry the animal models' event name without effect.
class WeaponAnimationScript : public engine::Component {
 public:
  engine::Ref<FPS> deer;  // not used

  void DeerAnimationEvent(int animIndex);
};
