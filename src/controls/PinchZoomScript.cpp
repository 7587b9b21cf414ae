#include "controls/PinchZoomScript.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace {
const bool registered = engine::Register<PinchZoomScript>(
    "PinchZoomScript", [](engine::TypeBuilder<PinchZoomScript>&) {});

float Speed(const engine::Touch& t) {
  return t.deltaTime > 0 ? glm::length(t.deltaPosition) / t.deltaTime : 0;
}
}  // namespace

void PinchZoomScript::Start() {
  varianceInDistances_ = 1;
  minPinchSpeed_ = 1.5f;
  speed_ = 1;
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

  curDist_ = t0.position - t1.position;
  prevDist_ = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
  touchDelta_ = glm::length(curDist_) - glm::length(prevDist_);
  speedTouch0_ = Speed(t0);
  speedTouch1_ = Speed(t1);
  const bool fast = speedTouch0_ > minPinchSpeed_ && speedTouch1_ > minPinchSpeed_;

  if (cam->fieldOfView < 70 && touchDelta_ + varianceInDistances_ <= 1 && fast) {
    cam->fieldOfView = std::clamp(cam->fieldOfView + speed_, 15.0f, 90.0f);
    engine::Log::Write("PinchZoom field of view ", cam->fieldOfView);
  }
  if (cam->fieldOfView > 45 && touchDelta_ + varianceInDistances_ > 1 && fast) {
    engine::Log::Write("PinchZoom field of view ", cam->fieldOfView);
    cam->fieldOfView = std::clamp(cam->fieldOfView - speed_, 15.0f, 90.0f);
  }
}
