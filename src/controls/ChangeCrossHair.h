#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/fps/Weapon.h"

namespace engine {
class Camera;
}

// Tells every frame whether the centre of the screen points at an animal. Objects on layer 17
// (foliage, grass cards) don't stop the aim, nor do trigger volumes, which the rifle's shot
// passes through; only a "DeerCollider" on the default layer counts.
class ChangeCrossHair : public engine::Component {
 public:
  static constexpr int kSeeThroughLayer = engine::Weapon::kSeeThroughLayer;

  float DetectorLength = 20000;
  bool isEnemyDetected = false;
  engine::Ref<engine::Camera> myCamera;

  // Raised every frame with the result, changed or not.
  static inline engine::Event<bool> OnChangeCrossHair;

  void LateUpdate() override;
  // One detection from the camera along this object's forward direction, as long as the shot
  // of the rifle up in the view (DetectorLength without one).
  bool Detect() const;
  float Length() const;
};
