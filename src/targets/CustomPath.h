#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Moves its object along a smooth curve through the children of `pathObject`, at most 40
// units per second.
class CustomPath : public engine::Component {
 public:
  std::vector<engine::Vec3> paths;
  float t = 0;
  engine::Ref<engine::GameObject> pathObject;

  void Start() override;
  void Update() override;
};
