/*
 * Lists the menu controls that can be pressed at this moment, each with its rectangle on the
 * screen. Collect takes both DialogButtons and Buttons, leaving out those that are switched off,
 * have no listeners or are covered by something else. Press raises a control's click event
 * directly, without a pointer, and Reveal slides the Scroller above a button until the button
 * shows. The rectangles share one origin, at the bottom left of the screen.
 */
#include "ui/MenuFocus.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "ui/Button.h"
#include "ui/DialogButton.h"
#include "ui/Scroller.h"

namespace {
MenuFocus provider;

using engine::GameObject;
using engine::Rect2;
using engine::Vec2;
using engine::Vec3;

bool Within(const engine::Transform* t, const engine::Transform& ancestor) {
  for (; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

// The object the camera's ray through a screen point meets first.
const GameObject* FirstHit(const engine::Camera& cam, Vec2 at) {
  // Same ray length and layers as DialogButton's own ray, so the answer agrees with what a real
  // press there would meet.
  const engine::Ray ray = cam.ScreenPointToRay(at);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, DialogButton::kRayLength,
                                engine::Physics::kAllLayers, hit))
    return nullptr;
  return hit.gameObject();
}

// The button's box on the screen: its collider, which is what a press must meet (the picture
// may have a wider shadow), else its sprite.
bool ScreenBox(const DialogButton& b, Rect2& out) {
  const engine::Camera* cam = b.cam.get();
  if (!cam) return false;
  const GameObject& g = b.gameObject();
  std::array<Vec3, 8> corners;
  if (const auto* box = g.GetComponent<engine::BoxCollider>()) {
    // The three bits of i choose the signs of x, y and z: i = 5 is +x, -y, +z. All eight corners
    // are needed, as rotation or perspective can make any of them the outermost on screen.
    for (int i = 0; i < 8; ++i)
      corners[static_cast<std::size_t>(i)] = g.transform().TransformPoint(
          box->center + 0.5f * Vec3{i & 1 ? box->size.x : -box->size.x,
                                    i & 2 ? box->size.y : -box->size.y,
                                    i & 4 ? box->size.z : -box->size.z});
  } else if (const auto* r = g.GetComponent<engine::SpriteRenderer>()) {
    // These bounds are already in world space, with extents as half sizes, so neither
    // TransformPoint nor the factor 0.5 applies.
    const engine::Bounds box = r->worldBounds();
    for (int i = 0; i < 8; ++i)
      corners[static_cast<std::size_t>(i)] =
          box.center + Vec3{i & 1 ? box.extents.x : -box.extents.x,
                            i & 2 ? box.extents.y : -box.extents.y,
                            i & 4 ? box.extents.z : -box.extents.z};
  } else {
    return false;
  }
  // Starts inside out, so the first corner replaces both limits.
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const Vec3& corner : corners) {
    const Vec3 s = cam->WorldToScreenPoint(corner);
    lo = glm::min(lo, Vec2{s.x, s.y});
    hi = glm::max(hi, Vec2{s.x, s.y});
  }
  out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return out.w > 0 && out.h > 0;
}

bool OnScreen(Vec2 p) {
  const Vec2 screen = engine::Runtime::Current().screenSize;
  return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
}

bool UnderCanvas(Vec2 p) {
  const engine::EventSystem* es = engine::EventSystem::Current();
  return es && es->Raycast(p) != nullptr;
}

const Scroller* StripOf(const GameObject& g) {
  // Begins at the parent, so a Scroller on the object itself does not count; the nearest one above
  // wins.
  for (const engine::Transform* t = g.transform().parent(); t; t = t->parent())
    if (const auto* s = t->gameObject().GetComponent<Scroller>()) return s;
  return nullptr;
}

// Dereferences the camera unchecked: call it only after ScreenBox has succeeded, which proves
// there is one.
bool Reachable(const DialogButton& b, const Rect2& r) {
  const Vec2 c = r.center();
  if (OnScreen(c)) return !UnderCanvas(c) && FirstHit(*b.cam, c) == &b.gameObject();
  // Scrolled off the strip: reachable while the strip is, at the nearest point on the screen.
  const Scroller* strip = StripOf(b.gameObject());
  if (!strip) return false;
  const Vec2 screen = engine::Runtime::Current().screenSize;
  // Two pixels inside the border: on a 1920 wide screen a centre at x = 2300 becomes 1918.
  // Whatever is hit there need only belong to the strip, since the button itself is out of view.
  const Vec2 edge{std::clamp(c.x, 2.0f, screen.x - 2), std::clamp(c.y, 2.0f, screen.y - 2)};
  const GameObject* hit = FirstHit(*b.cam, edge);
  return !UnderCanvas(edge) && hit && Within(&hit->transform(), strip->transform());
}
}  // namespace

void MenuFocus::Collect(std::vector<Control>& out) const {
  if (!engine::SceneManager::HasActiveScene()) return;
  const engine::Scene& scene = engine::SceneManager::activeScene();
  for (DialogButton* b : scene.FindObjectsOfType<DialogButton>()) {
    Rect2 r;
    // The order matters: ScreenBox fills r and checks the camera before Reachable uses either.
    // `disabled` is not tested, because such buttons still click.
    if (!b->isActiveAndEnabled() || !b->isActive || !b->TouchDown_Click_Event.HasListeners() ||
        !ScreenBox(*b, r) || !Reachable(*b, r))
      continue;
    out.push_back({&b->gameObject(), r});
  }
  const float height = static_cast<float>(engine::Screen::height());
  for (Button* b : scene.FindObjectsOfType<Button>()) {
    if (!b->isActiveAndEnabled() || !b->isActive || !b->TouchDown_Click_Event.HasListeners())
      continue;
    const Rect2 top = b->createRect();  // origin top left
    // Flips y to the bottom left origin: at height 1080, a top of 100 and a height of 50 give y =
    // 930.
    const Rect2 r{top.x, height - top.y - top.h, top.w, top.h};
    if (r.w > 0 && OnScreen(r.center()) && !UnderCanvas(r.center()))
      out.push_back({&b->gameObject(), r});
  }
}

// DialogButton listeners receive the control, Button listeners null. An object with both
// components raises only the DialogButton's event.
void MenuFocus::Press(GameObject& control) {
  if (auto* d = control.GetComponent<DialogButton>())
    return d->TouchDown_Click_Event.Raise(&control);
  if (auto* b = control.GetComponent<Button>()) b->TouchDown_Click_Event.Raise(nullptr);
}

void MenuFocus::Reveal(GameObject& control) {
  auto* b = control.GetComponent<DialogButton>();
  const Scroller* strip = StripOf(control);
  Rect2 r;
  if (!b || !strip || !b->cam || !ScreenBox(*b, r)) return;
  // Slide the strip so the whole button shows, a margin from the edge, within its limits.
  const float screenW = engine::Runtime::Current().screenSize.x;
  // For a 200 wide button at x = 1800 on a 1920 wide screen the margin is 120, the right limit
  // 1800, and dx = 1800 - 2000 = -200.
  const float margin = r.w * 0.6f;
  float dx = 0;
  if (r.x < margin)
    dx = margin - r.x;
  else if (r.x + r.w > screenW - margin)
    dx = (screenW - margin) - (r.x + r.w);
  if (dx == 0) return;
  const engine::Camera& cam = *b->cam;
  // Turns dx from pixels into a world distance, measured at depth 10; taking the difference of two
  // points cancels the camera's position.
  const Vec3 a = cam.ScreenToWorldPoint({0, 0, 10}), c = cam.ScreenToWorldPoint({dx, 0, 10});
  engine::Transform& t = const_cast<Scroller*>(strip)->transform();
  const Vec3 now = t.position();
  // Near either end of the strip the clamp may stop the slide short of the full margin.
  t.SetPosition({std::clamp(now.x + (c.x - a.x), Scroller::kMinX, Scroller::kMaxX), now.y, now.z});
}
