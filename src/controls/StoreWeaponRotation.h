#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Spins the rifle on display in the weapon store while a finger drags the drag surface. Each
// move turns it a little further than the last, whichever way the finger goes.
class StoreWeaponRotation : public engine::Component {
 public:
  float rotation = 0;

  void OnTouchMoved(engine::Vec2 position);
  void Start() override;
  void OnDestroy() override;
};
