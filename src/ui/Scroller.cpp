/*
 * Moves the strip along world x, by a pointer drag or by the wheel, and keeps y and z as they are.
 * Update drives it: a new press is tested by PressedOnMe and anchored, each held frame then moves
 * the strip and anchors again, and release ends the drag. Both ways of moving clamp x to
 * kMinX..kMaxX.
 */
#include "ui/Scroller.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "ui/DialogButton.h"

namespace {
const bool registered = engine::Register<Scroller>(
    "Scroller", [](engine::TypeBuilder<Scroller>& t) { t.Field("cam", &Scroller::cam); });
}  // namespace

bool Scroller::PressedOnMe() const {
  const engine::Camera* c = cam.get();
  if (!c) return false;
  const engine::Vec2 pointer = engine::Input::pointerPosition();
  if (const engine::EventSystem* ui = engine::EventSystem::Current();
      ui && ui->IsPointerOverUI(pointer))
    return false;
  const engine::Ray ray = c->ScreenPointToRay(pointer);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, c->farClipPlane,
                                engine::Physics::kAllLayers, hit))
    return false;
  // Walks up from the collider that was hit, so a hit on a child button counts as a hit on the
  // strip.
  for (const engine::Transform* t = hit.transform(); t; t = t->parent())
    if (t == &transform()) return true;
  return false;
}

void Scroller::CancelButtonPresses() {
  for (DialogButton* b : gameObject().GetComponentsInChildren<DialogButton>()) b->CancelPress();
}

// Needs a camera; both callers check for one. The strip's screen depth is kept in screenPoint.z,
// so that later pointer positions unproject at the same depth, and offset keeps the grabbed point
// under the finger.
void Scroller::Anchor() {
  const engine::Vec2 pointer = engine::Input::pointerPosition();
  scanPos = transform().position();
  screenPoint = cam->WorldToScreenPoint(scanPos);
  offset = scanPos - cam->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
}

void Scroller::OnMouseDown() {
  if (cam) Anchor();
}

void Scroller::OnMouseDrag() {
  if (!cam) return;
  const engine::Vec2 pointer = engine::Input::pointerPosition();
  const engine::Vec3 q = cam->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z}) + offset;
  const engine::Vec3 now = transform().position();
  transform().SetPosition({std::clamp(q.x, kMinX, kMaxX), now.y, now.z});
  // Anchoring again after the clamp drops any movement beyond a limit, so the strip follows at
  // once when the finger turns back.
  Anchor();
}

void Scroller::Update() {
  const engine::Vec2 pointer = engine::Input::pointerPosition();
  if (engine::Input::pointerDown()) {
    dragging_ = PressedOnMe();
    pressedAt_ = pointer;
    sliding_ = false;
    if (dragging_) OnMouseDown();
  } else if (dragging_ && engine::Input::pointerHeld()) {
    OnMouseDrag();
    // Once the finger has clearly moved, it is scrolling, not tapping: the button it began on
    // moves along under it and would otherwise click on release.
    if (!sliding_ && glm::length(pointer - pressedAt_) > kTapSlop) {
      sliding_ = true;
      CancelButtonPresses();
    }
  }
  if (!engine::Input::pointerHeld()) dragging_ = false;
  // The mouse wheel, on a desktop: a notch towards the player shows later missions.
  const engine::Vec2 wheel = engine::Input::mouseScrollDelta();
  if (wheel.x != 0 || wheel.y != 0) {
    const engine::Vec3 now = transform().position();
    // From x = 27, wheel.y = -1 gives 26.805.
    const float x = now.x + (wheel.y - wheel.x) * kWheelStep;
    transform().SetPosition({std::clamp(x, kMinX, kMaxX), now.y, now.z});
  }
}
