/*
 * Shifts a control sideways by however much the camera shows beyond the authored frame. Each
 * update starts from the x captured at wake, so shifts never add up.
 */
#include "ui/EdgeAnchor.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {
const bool registered =
    engine::Register<EdgeAnchor>("EdgeAnchor", [](engine::TypeBuilder<EdgeAnchor>& t) {
      t.Field("side", &EdgeAnchor::side, -1, 1);
      t.Field("frameHalfWidth", &EdgeAnchor::frameHalfWidth);
    });
}  // namespace

void EdgeAnchor::Awake() {
  authoredX_ = transform().localPosition().x;
  Update();
}

void EdgeAnchor::Update() {
  if (!camera_)
    if (const engine::GameObject* hud = engine::GameObject::FindWithTag("HUDCamera"))
      camera_ = hud->GetComponent<engine::Camera>();
  const engine::Camera* cam = camera_.get();
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (!cam || h <= 0) return;
  const float halfWidth = cam->orthographicSize * static_cast<float>(w) / static_cast<float>(h);
  // With orthographicSize 0.32 on 1920 x 960 the half width is 0.64, so side 1 moves 0.16 right;
  // narrower views clamp to 0.
  const float shift = static_cast<float>(side) * std::max(0.0f, halfWidth - frameHalfWidth);
  const engine::Transform* parent = transform().parent();
  // World units become parent units; a zero scale counts as 1.
  const float scale = parent ? parent->lossyScale().x : 1.0f;
  engine::Vec3 p = transform().localPosition();
  p.x = authoredX_ + shift / (scale != 0 ? scale : 1.0f);
  transform().SetLocalPosition(p);
}
