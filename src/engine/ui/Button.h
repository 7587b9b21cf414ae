#pragma once
#include <vector>

#include "core/Binding.h"
#include "core/Component.h"
#include "ui/Graphic.h"
#include "ui/PointerHandler.h"

namespace engine {

// A push control. A click (press and release over the button) calls every onClick binding
// with the button's object as the sender; onPress and onRelease fire when a finger goes down
// on it and when that finger lifts, wherever it lifts (an on-screen fire button holds from one
// to the other; a button hidden or disabled while held releases then). While a finger that pressed
// it is over it the button looks pressed: its graphic is tinted pressedColor and it is scaled by
// pressedScale. A button that is not interactable looks disabledColor and calls nothing, except the
// release of a press that began while it was interactable.
//
// In files: {"type": "Button", "onClick": [{"target": "HUD", "operation": "Pause_OnClick"}]}
class Button final : public Component, public PointerHandler {
 public:
  bool interactable = true;
  std::vector<Binding> onClick;
  std::vector<Binding> onPress;
  std::vector<Binding> onRelease;
  Ref<Graphic> targetGraphic;  // default: the graphic on the button's own object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;

  // A finger that went down on the button is over it now.
  bool pressedLook() const;
  // A click made by code (the keyboard's focus): onClick, when interactable.
  void Click();
  // Whether a finger that went down on it is still down (over it or not).
  bool held() const { return !pressing_.empty(); }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;  // keeps the look in step with `interactable`

  unsigned pointerKinds() const override { return kPress | kClick | kHover; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;

 private:
  void ApplyLook();
  std::vector<int> pressing_;  // pointers that went down on it
  std::vector<int> over_;      // pointers over it
  std::vector<int> pressedByInteractable_;
};

}  // namespace engine
