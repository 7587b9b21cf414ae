#pragma once
#include "core/Math.h"

namespace engine {

// A half-line in world space: camera picks and physics ray casts share it. `direction` is
// unit length when made by the engine.
struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
