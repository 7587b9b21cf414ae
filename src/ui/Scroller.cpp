#include "ui/Scroller.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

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
  return hit.gameObject() == &gameObject();
}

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
  Anchor();
}

void Scroller::Update() {
  if (engine::Input::pointerDown()) {
    dragging_ = PressedOnMe();
    if (dragging_) OnMouseDown();
  } else if (dragging_ && engine::Input::pointerHeld()) {
    OnMouseDrag();
  }
  if (!engine::Input::pointerHeld()) dragging_ = false;
}
