/*
 * Compares the distance between two moving fingers with their distance one step earlier and moves
 * the main camera's field of view by a fixed step. Both touches must be in the Moved phase and
 * faster than minPinchSpeed, otherwise the frame changes nothing.
 */
#include "controls/PinchZoomScript.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace {
const bool registered = engine::Register<PinchZoomScript>(
    "PinchZoomScript", [](engine::TypeBuilder<PinchZoomScript>&) {});

// A touch with no elapsed time counts as still, which avoids a division by zero and fails the
// speed test.
float Speed(const engine::Touch& t) {
  return t.deltaTime > 0 ? glm::length(t.deltaPosition) / t.deltaTime : 0;
}
}  // namespace

void PinchZoomScript::Start() {
  varianceInDistances = 1;
  minPinchSpeed = 1.5f;
  speed = 1;
}

void PinchZoomScript::Update() {
  using engine::Input;
  if (Input::touchCount() != 2) return;
  const engine::Touch& t0 = Input::GetTouch(0);
  if (t0.phase != engine::TouchPhase::Moved) return;
  const engine::Touch& t1 = Input::GetTouch(1);
  if (t1.phase != engine::TouchPhase::Moved) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;

  curDist = t0.position - t1.position;
  prevDist = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
  touchDelta = glm::length(curDist) - glm::length(prevDist);
  speedTouch0 = Speed(t0);
  speedTouch1 = Speed(t1);
  const bool fast = speedTouch0 > minPinchSpeed && speedTouch1 > minPinchSpeed;

  // With the variance at 1 this tests touchDelta <= 0, and the branch below tests touchDelta > 0,
  // so one frame cannot do both.
  if (cam->fieldOfView < 70 && touchDelta + varianceInDistances <= 1 && fast) {
    cam->fieldOfView = std::clamp(cam->fieldOfView + speed, 15.0f, 90.0f);
    engine::Log::Write("PinchZoom field of view ", cam->fieldOfView);
  }
  if (cam->fieldOfView > 45 && touchDelta + varianceInDistances > 1 && fast) {
    engine::Log::Write("PinchZoom field of view ", cam->fieldOfView);
    cam->fieldOfView = std::clamp(cam->fieldOfView - speed, 15.0f, 90.0f);
  }
}
