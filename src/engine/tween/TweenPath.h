#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace engine {

// A named path for the tweening facility: its points are `nodes` (world positions) when given,
// else the world positions of the object's children in child order, read when asked for. The
// name is `pathName`, or the object's name when that is empty. Registered while enabled.
class TweenPath final : public Component {
 public:
  std::string pathName;
  std::vector<Vec3> nodes;

  const std::string& PathName() const;
  std::vector<Vec3> Points() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
