#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
struct RaycastHit;
}  // namespace engine

// What answers the rifle's shots at a hit-counting prop (OilTank, Vehicle on the same object):
// each shot that strikes the prop counts a hit, and when the prop gives way its intact look is
// swapped for the wreck and its blast goes off where it stood.
class ShootableProp : public engine::Component {
 public:
  engine::Ref<engine::GameObject> intact;  // hidden when the prop gives way
  engine::Ref<engine::GameObject> wreck;   // shown then
  engine::Ref<engine::GameObject> blast;   // an effect template, copied then
  bool isDestroyed = false;

  void OnEnable() override;
  void OnDisable() override;
  // One shot at the prop; true when it gave way with this one.
  bool TakeShot();

 private:
  void ShotLanded(const engine::RaycastHit& hit);
};
