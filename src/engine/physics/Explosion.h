#pragma once
#include "core/Component.h"
#include "physics/ForceMode.h"

namespace engine {

// An explosion's push: when it starts, every dynamic rigid body within `radius` of the object
// gets Physics::AddExplosionForce. Set power or radius to 0 right after copying the effect for a
// blast that pushes nothing.
class Explosion final : public Component {
 public:
  float power = 10;  // newton seconds at the centre
  float radius = 10;
  float upwardsModifier = 1;
  ForceMode mode = ForceMode::Impulse;

  void Start() override;
  // Pushes again (also callable by name, from a clip event for instance).
  void Explode();
};

}  // namespace engine
