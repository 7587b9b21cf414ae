#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Enemy;

// On the animal model: hands the model's clip events to the Enemy on its parent.
class DeerAnimationScript : public engine::Component {
 public:
  engine::Ref<Enemy> deer;

  void Start() override;
  void DeerAnimationEvent(int animIndex);
};
