/*
 * Tracks pointers by id in three lists and derives both the pressed look and the press and release
 * calls from them. Pointer events change the lists first and call the bindings last, since a
 * handler may change or destroy the button. LateUpdate refreshes the look each frame, which picks
 * up fields changed from outside.
 */
#include "ui/Button.h"

#include <algorithm>

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "ui/RectTransform.h"

namespace engine {
namespace {
const bool registered = Register<Button>("Button", [](TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable);
  t.Field("onClick", &Button::onClick);
  t.Field("onPress", &Button::onPress);
  t.Field("onRelease", &Button::onRelease);
  t.Field("targetGraphic", &Button::targetGraphic);
  t.Field("normalColor", &Button::normalColor);
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("disabledColor", &Button::disabledColor);
  t.Field("pressedScale", &Button::pressedScale);
});

bool Has(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
void Drop(std::vector<int>& ids, int id) {
  std::erase(ids, id);
}

void InvokeAll(const std::vector<Binding>& bindings, GameObject* sender) {
  // A copy: a handler may change the button's bindings (or destroy it).
  const std::vector<Binding> list = bindings;
  for (const Binding& b : list) b.Invoke(sender);
}
}  // namespace

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyLook();
}

void Button::OnDisable() {
  // A button hidden under a finger never hears that finger lift: end the hold now, so that
  // whatever onPress started (a held fire button) does not stay on.
  const bool wasHeld = !pressedByInteractable_.empty();
  // Cleared before the calls, so a release handler sees the button as no longer held and a late
  // pointer up cannot release twice.
  pressing_.clear();
  over_.clear();
  pressedByInteractable_.clear();
  ApplyLook();
  if (wasHeld) InvokeAll(onRelease, &gameObject());
}

void Button::LateUpdate() {
  ApplyLook();
}

bool Button::pressedLook() const {
  if (!interactable) return false;
  // The same pointer must be in both lists: if finger 1 pressed and slid off while finger 2 is
  // over the button, it does not look pressed.
  return std::any_of(pressing_.begin(), pressing_.end(), [&](int id) { return Has(over_, id); });
}

void Button::ApplyLook() {
  const Color tint = !interactable ? disabledColor : pressedLook() ? pressedColor : normalColor;
  if (Graphic* g = targetGraphic.get()) g->tint = tint;
  if (auto* rt = GetComponent<RectTransform>()) {
    const float s = pressedLook() ? pressedScale : 1.0f;
    rt->feedbackScale = {s, s};
  }
}

void Button::OnPointerDown(const PointerEvent& e) {
  // Noted even while not interactable. If the button is enabled during the hold it looks pressed,
  // but as onPress was not called, the lift calls no onRelease.
  if (!Has(pressing_, e.id)) pressing_.push_back(e.id);
  if (!interactable) return;
  pressedByInteractable_.push_back(e.id);
  ApplyLook();
  InvokeAll(onPress, &gameObject());
}

void Button::OnPointerUp(const PointerEvent& e) {
  Drop(pressing_, e.id);
  ApplyLook();
  // Tests how the press began, not `interactable` now, so a button switched off while held still
  // gets its release.
  if (!Has(pressedByInteractable_, e.id)) return;
  Drop(pressedByInteractable_, e.id);
  InvokeAll(onRelease, &gameObject());
}

void Button::OnPointerClick(const PointerEvent&) {
  Click();
}

void Button::Click() {
  if (interactable) InvokeAll(onClick, &gameObject());
}

void Button::OnPointerEnter(const PointerEvent& e) {
  if (!Has(over_, e.id)) over_.push_back(e.id);
  ApplyLook();
}

void Button::OnPointerExit(const PointerEvent& e) {
  Drop(over_, e.id);
  ApplyLook();
}

}  // namespace engine
