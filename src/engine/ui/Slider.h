#pragma once
#include <vector>

#include "core/Binding.h"
#include "core/Component.h"
#include "ui/PointerHandler.h"
#include "ui/RectTransform.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value from 0 to 1 set by dragging. The handle moves along its parent's rectangle (the
// track; the slider's own rectangle when there is no handle): its anchors along the track are
// put at the value, and the fill's anchors stretch from the start to the value. A press on the
// track jumps the value there; a press on the handle grabs it where it was touched, so it does
// not jump. Every change calls onValueChanged: an operation that takes a number gets the value,
// one that takes an object gets the slider's object, one with an argument in the file gets that.
class Slider final : public Component, public PointerHandler {
 public:
  float value = 0;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> handleRect;
  Ref<RectTransform> fillRect;
  bool interactable = true;
  std::vector<Binding> onValueChanged;

  // Clamps to [0, 1], lays out the handle and fill, and calls onValueChanged if it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value a pointer at this screen point stands for.
  float ValueAt(Vec2 screen) const;

  void Awake() override;

  unsigned pointerKinds() const override { return kPress | kDrag; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  void Layout();
  float TrackFraction(Vec2 screen) const;  // unclamped
  bool vertical() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  }
  bool reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  }
  float grab_ = 0;  // value under the pointer minus the value, from the press
};

}  // namespace engine
