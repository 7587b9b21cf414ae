#pragma once
#include <string>
#include <vector>

#include "core/Binding.h"
#include "core/Component.h"
#include "tween/Spline.h"

namespace engine {

// Moves its object along a spline every frame (Spline::NextPosition). The points are `points`,
// else the named path `pathName`, else the children of `pathObject`, taken at start.
class SplineMover final : public Component {
 public:
  std::vector<Vec3> points;
  std::string pathName;
  Ref<GameObject> pathObject;
  float maxSpeed = 10;
  float smoothness = 100;
  EaseType ease = EaseType::Linear;
  bool easeIn = false;
  bool easeOut = false;
  bool loop = false;  // start over at the end, else stop there
  float t = 0;        // fraction along the path
  Binding onArrive;   // called once on reaching the end (each lap when looping)

  void Start() override;
  void Update() override;

 private:
  bool arrived_ = false;
};

}  // namespace engine
