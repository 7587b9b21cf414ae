/*
 * Turns finger drags, the mouse wheel and the left trigger into a handle height on the lever, and
 * that height into a zoom value from 0 to 1. The three inputs all end in MoveHandle, which limits
 * the height, stores the value and raises the events that listeners follow. The lever's height is
 * recorded at Start and refreshed at the top of each Update, before wheel and trigger are read.
 * Drags arrive through class-wide touch events, subscribed only while the component is enabled.
 */
#include "controls/SliderController.h"

#include <algorithm>
#include <cmath>

#include "controls/TouchesHandler.h"
#include "engine/core/Math.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace {
const bool registered =
    engine::Register<SliderController>("SliderController", [](engine::TypeBuilder<SliderController>& t) {
      t.Field("handleRT", &SliderController::handleRT);
      t.Field("handleLeverRT", &SliderController::handleLeverRT);
      t.Field("sliderXFactorValue", &SliderController::sliderXFactorValue);
      t.Field("wheelStep", &SliderController::wheelStep);
      t.Op("updateSliderXFactorText", &SliderController::updateSliderXFactorText);
      t.Op("MoveHandle", &SliderController::MoveHandle);
    });
}  // namespace

void SliderController::Start() {
  if (engine::RectTransform* h = handleRT.get()) h->anchoredPosition.y = 0;
  if (engine::RectTransform* lever = handleLeverRT.get()) maxYRect = lever->rect().h;
  updateSliderXFactorText();
}

void SliderController::OnEnable() {
  TouchesHandler::THonDragBegin.Add(this, "onDragBegin", [this](const engine::PointerEvent& e) { onDragBegin(e); });
  TouchesHandler::THonDrag.Add(this, "onDrag", [this](const engine::PointerEvent& e) { onDrag(e); });
  // The trigger's resting place is where it is now: showing the slider must not snap it.
  lastTrigger_ = engine::Input::GetAxis("Xbox L Trigger");
}

void SliderController::OnDisable() {
  TouchesHandler::THonDragBegin.Remove(this, "onDragBegin");
  TouchesHandler::THonDrag.Remove(this, "onDrag");
}

// Measured in this object's own rectangle, so drag distances are in its local units rather than
// screen pixels. Without a RectTransform the result stays 0 and a drag moves nothing.
float SliderController::LocalY(const engine::PointerEvent& data) const {
  engine::Vec2 local{0, 0};
  if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) rt->ScreenToLocal(data.position, local);
  return local.y;
}

// Only the starting point is noted: the handle moves by differences and does not jump to the
// finger.
void SliderController::onDragBegin(const engine::PointerEvent& data) { prevPosY = LocalY(data); }

void SliderController::onDrag(const engine::PointerEvent& data) {
  const float y = LocalY(data);
  const float dy = y - prevPosY;
  // Updated even when the handle is stopped at an end, so a finger that overshot moves the handle
  // as soon as it turns back.
  prevPosY = y;
  MoveHandle(dy);
}

// Takes a change in height, not a target. The events are raised even if the limits leave the
// handle where it was.
void SliderController::MoveHandle(float dy) {
  engine::RectTransform* handle = handleRT.get();
  if (!handle) return;
  const float handleHeight = handle->rect().h;
  const float top = std::max(0.0f, maxYRect - handleHeight);
  const float height = std::clamp(handle->anchoredPosition.y + dy, 0.0f, top);
  handle->anchoredPosition.y = height;

  // The share is of the whole lever, not of the travel. With a lever of 200 and a handle of 40 the
  // top is 160: a height of 80 gives 0.4, and the top would give only 0.8, so the next line sets
  // it to 1.
  sliderValue = maxYRect > 0 ? height / maxYRect : 0;
  if (height >= top && maxYRect > 0) sliderValue = 1;

  onSliderValueChange.Raise(sliderValue);
  OnSetZoomBG.Raise(sliderValue != 0);
  if (sliderValue >= 1) OnTutorialSliderDelegate.Raise();
  updateSliderXFactorText();
}

// Rounds up: 0.4 with factor 8 is 3.2 and reads "4x", while 0 reads "1x". The inner max keeps the
// clamp's bounds in order for a factor below 1.
std::string SliderController::XFactorLabel(float value, int factor) {
  const int n = std::clamp(static_cast<int>(std::ceil(value * static_cast<float>(factor))), 1,
                           std::max(1, factor));
  return std::to_string(n) + "x";
}

// The ratio of the half-angle tangents: 60 degrees against 30 gives about 2.15, not 2. The clamps
// keep the divisor above zero and the half angles below 90 degrees.
float SliderController::Magnification(float unzoomedFov, float fov) {
  const float narrow = std::tan(glm::radians(std::clamp(fov, 1.0f, 179.0f)) / 2);
  return std::tan(glm::radians(std::clamp(unzoomedFov, 1.0f, 179.0f)) / 2) / narrow;
}

// Rounded to tenths before splitting, so 3.96 carries over to "4x" and 2.15 keeps its decimal.
std::string SliderController::MagnificationLabel(float magnification) {
  const long tenths = std::lround(static_cast<double>(magnification) * 10);
  std::string s = std::to_string(tenths / 10);
  if (tenths % 10 != 0) s += "." + std::to_string(tenths % 10);
  return s + "x";
}

void SliderController::updateSliderXFactorText() {
  OnUpdateXFactor.Raise(XFactorLabel(sliderValue, sliderXFactorValue));
}

// Sets the handle directly instead of through MoveHandle, so a resize raises no events and leaves
// sliderValue alone. A recorded height of 0 has no share to keep, and the new height is just
// stored.
void SliderController::FollowLever() {
  engine::RectTransform* lever = handleLeverRT.get();
  engine::RectTransform* handle = handleRT.get();
  if (!lever) return;
  const float now = lever->rect().h;
  if (now == maxYRect) return;
  // The lever stretches with the screen's height: a resize keeps the handle at its share of
  // the travel, so the zoom stays as it was.
  if (handle && maxYRect > 0) {
    const float was = std::max(0.0f, maxYRect - handle->rect().h);
    const float travel = std::max(0.0f, now - handle->rect().h);
    if (was > 0)
      handle->anchoredPosition.y =
          std::clamp(handle->anchoredPosition.y / was * travel, 0.0f, travel);
  }
  maxYRect = now;
}

void SliderController::Update() {
  FollowLever();
  // Desktop and gamepad: the wheel nudges the handle, the left trigger's travel is the
  // handle's travel. The trigger only acts when it moves, so a finger on the slider wins
  // while the trigger rests.
  const float wheel = engine::Input::GetAxisRaw("Mouse Scroll Wheel");
  if (wheel != 0) MoveHandle(wheel * wheelStep);

  const float trigger = std::clamp(engine::Input::GetAxis("Xbox L Trigger"), 0.0f, 1.0f);
  if (trigger != lastTrigger_) {
    lastTrigger_ = trigger;
    if (engine::RectTransform* handle = handleRT.get()) {
      const float top = std::max(0.0f, maxYRect - handle->rect().h);
      // MoveHandle wants a difference: with the trigger at 0.5, a top of 160 and the handle at 30,
      // it gets 50 and the handle lands on 80.
      MoveHandle(trigger * top - handle->anchoredPosition.y);
    }
  }
}
