#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

// Turns the view object towards the yaw and pitch that the drag converter accumulates, inside
// the current mission's limits, smoothed so the view glides instead of snapping to the finger.
class SmoothMouseLook : public engine::Component {
 public:
  // One mission's look limits in degrees; row i belongs to mission i + 1.
  struct Constraint {
    std::int32_t minX = -360, maxX = 360, minY = -85, maxY = 85;
    bool operator==(const Constraint&) const = default;
  };

  float minimumX = -360, maximumX = 360;
  float minimumY = -85, maximumY = 85;
  float rotationX = 0;  // yaw, positive turns right
  float rotationY = 0;  // pitch, positive lowers the view
  float inputY = 0;
  float smoothSpeed = 0.35f;  // share of the remaining turn closed per 1/60 s of real time
  float sensitivity = 1, sensitivityAmt = 4;
  engine::Quat originalRotation{1, 0, 0, 0};
  engine::Ref<engine::Transform> myTransform;
  std::vector<Constraint> constraint;

  // Truncated remainder by 360 that keeps the sign (370 -> 10, -370 -> -10), then clamped.
  static float ClampAngle(float angle, float min, float max);
  // The orientation the view is heading for with the current angles.
  engine::Quat TargetRotation() const;

  void Start() override;
  void Update() override;
};

namespace engine {
// A constraint row in a file: [minX, maxX, minY, maxY] or {"minX": .., "maxX": .., ...}.
template <>
struct FieldTraits<SmoothMouseLook::Constraint> {
  static constexpr bool kHasRefs = false;
  static void Parse(SmoothMouseLook::Constraint& out, const nlohmann::json& v, FieldContext& ctx);
};
}  // namespace engine
