/*
 * Eases the view towards a yaw and pitch that other code adds to rotationX and rotationY. Start
 * fixes the base orientation and takes the mission's limits. Update then limits the angles in
 * place, so excess drag is not stored up, and turns part of the way to TargetRotation.
 */
#include "controls/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "state/GameConstants.h"
#include "state/GameSettings.h"

namespace {
const bool registered =
    engine::Register<SmoothMouseLook>("SmoothMouseLook", [](engine::TypeBuilder<SmoothMouseLook>& t) {
      t.Field("minimumX", &SmoothMouseLook::minimumX);
      t.Field("maximumX", &SmoothMouseLook::maximumX);
      t.Field("minimumY", &SmoothMouseLook::minimumY);
      t.Field("maximumY", &SmoothMouseLook::maximumY);
      t.Field("rotationX", &SmoothMouseLook::rotationX);
      t.Field("rotationY", &SmoothMouseLook::rotationY);
      t.Field("smoothSpeed", &SmoothMouseLook::smoothSpeed);
      t.Field("sensitivity", &SmoothMouseLook::sensitivity);
      t.Field("constraint", &SmoothMouseLook::constraint);
    });
}  // namespace

// An array must give all four limits, while an object may leave some out and those keep the values
// already in out.
void engine::FieldTraits<SmoothMouseLook::Constraint>::Parse(SmoothMouseLook::Constraint& out,
                                                             const nlohmann::json& v,
                                                             FieldContext& ctx) {
  std::int32_t* parts[4] = {&out.minX, &out.maxX, &out.minY, &out.maxY};
  static const char* const kNames[4] = {"minX", "maxX", "minY", "maxY"};
  if (v.is_array()) {
    if (v.size() != 4) ctx.Fail("a constraint row is [minX, maxX, minY, maxY], got " + v.dump());
    for (std::size_t i = 0; i < 4; ++i) FieldTraits<std::int32_t>::Parse(*parts[i], v[i], ctx);
    return;
  }
  if (!v.is_object()) ctx.Fail("expected a constraint row, got " + v.dump());
  for (int i = 0; i < 4; ++i)
    if (v.contains(kNames[i])) FieldTraits<std::int32_t>::Parse(*parts[i], v[kNames[i]], ctx);
}

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
  return std::clamp(std::fmod(angle, 360.0f), min, max);
}

engine::Quat SmoothMouseLook::TargetRotation() const {
  const engine::Quat yaw = glm::angleAxis(glm::radians(rotationX), engine::kUp);
  // The two minus signs cancel, making this a turn of +rotationY about the right axis. Pitch
  // stands after yaw in the product, so it tilts about the already turned right axis and adds no
  // roll.
  const engine::Quat pitch = glm::angleAxis(glm::radians(-rotationY), -engine::kRight);
  return originalRotation * yaw * pitch;
}

void SmoothMouseLook::Start() {
  // Physics must not turn the body, or it would fight the rotation written in Update.
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->freezeRotation = true;
  myTransform = &transform();
  sensitivityAmt = sensitivity;
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Vec3 e = cam->transform().eulerAngles();
    // The camera's roll is dropped so that the base orientation starts level.
    originalRotation = engine::EulerToQuat({e.x, e.y, 0});
  } else {
    originalRotation = transform().rotation();
  }
  engine::Log::Write("SmoothMouseLook mission ", GameConstants::levelNo);
  // Without a table the limits from the component's own fields stay in force.
  if (!constraint.empty()) {
    // A mission number past the table keeps the last row rather than reading off its end.
    const int row = std::clamp(GameConstants::levelNo - 1, 0, static_cast<int>(constraint.size()) - 1);
    const Constraint& c = constraint[static_cast<std::size_t>(row)];
    maximumX = static_cast<float>(c.maxX);
    minimumX = static_cast<float>(c.minX);
    maximumY = static_cast<float>(c.maxY);
    minimumY = static_cast<float>(c.minY);
  }
}

void SmoothMouseLook::Update() {
  const float scale = engine::Time::timeScale();
  const float smoothDt = engine::Time::smoothDeltaTime();
  // A paused game stops here, before the division by scale; the negated tests reject NaN as well.
  if (!(scale > 0) || !(smoothDt > 0)) return;

  rotationX = ClampAngle(rotationX, minimumX, maximumX);
  rotationY = ClampAngle(rotationY, minimumY, maximumY);
  inputY = rotationY;

  // At 1/60 s and scale 1 the default speed gives 0.35, and at 1/30 s it gives 0.7. In half-speed
  // play a smoothed step of 1/120 s divided by 0.5 gives 0.35 again, so slow motion does not slow
  // the look. The upper limit of 1 prevents overshoot after a long frame.
  float t = std::clamp(smoothSpeed * smoothDt * 60.0f / scale, 0.0f, 1.0f);
  // The player's smoothing: 1 glides as written, 0 follows the finger at once.
  if (const float s = GameSettings::LookSmoothing(); s < 1.0f) t += (1.0f - t) * (1.0f - s);
  // Falls back to this object's own transform while myTransform is unset.
  engine::Transform& target = myTransform ? *myTransform : transform();
  target.SetRotation(glm::slerp(target.rotation(), TargetRotation(), t));
}
