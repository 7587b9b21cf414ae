/*
 * Turns anchors, pivot, size and scale into screen placements. Place() does one step, from a
 * parent's placement to its child's, and placement() repeats it from the canvas down. Nothing is
 * cached: each query made through placement() walks the ancestors again, so changed fields count
 * at once.
 */
#include "ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Transform.h"
#include "ui/Canvas.h"

namespace engine {
namespace {
const bool registered = Register<RectTransform>("RectTransform", [](TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("scale", &RectTransform::scale);
});
}  // namespace

// A negative scale swaps the corners, so they are sorted: origin 200, scale -1 and local -50 to 50
// give 250 and 150, hence x 150, width 100.
Rect2 RectTransform::Placement::Screen() const {
  const Vec2 a = ToScreen({rect.x, rect.y});
  const Vec2 b = ToScreen({rect.x + rect.w, rect.y + rect.h});
  const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform::Placement RectTransform::Place(const GameObject& object, const Placement& parent) {
  return Place(object, object.GetComponent<RectTransform>(), parent);
}

RectTransform::Placement RectTransform::Place(const GameObject& object, const RectTransform* rt,
                                              const Placement& parent) {
  // The object's Transform position and scale are skipped too.
  if (!rt) return parent;
  const Rect2& p = parent.rect;
  const Vec2 lo{p.x + rt->anchorMin.x * p.w, p.y + rt->anchorMin.y * p.h};
  const Vec2 hi{p.x + rt->anchorMax.x * p.w, p.y + rt->anchorMax.y * p.h};
  // Anchors 0 and 1 in a parent 800 wide with sizeDelta -20 give 800 - 20 = 780.
  const Vec2 size = (hi - lo) + rt->sizeDelta;
  const Transform& t = object.transform();
  const Vec2 pivotAt = lo + (hi - lo) * rt->pivot + rt->anchoredPosition +
                       Vec2(t.localPosition().x, t.localPosition().y);
  const Vec2 ownScale = rt->scale * Vec2(t.localScale().x, t.localScale().y) * rt->feedbackScale;
  Placement out;
  // The own scale is left out of the origin, so the object shrinks or grows about its pivot, which
  // stays put.
  out.origin = parent.ToScreen(pivotAt);
  out.scale = parent.scale * ownScale;
  out.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  return out;
}

Canvas* RectTransform::RootCanvasOf(const GameObject& object) {
  Canvas* root = nullptr;
  // No stop at the first canvas: the last one found is the outermost.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

RectTransform::Placement RectTransform::placement() const {
  // The chain from below the canvas down to this object.
  std::vector<const GameObject*> chain;
  const Canvas* canvas = RootCanvasOf(gameObject());
  for (const Transform* t = &transform(); t; t = t->parent()) {
    // The canvas's own object stays out of the chain, as RootPlacement() stands in for its step.
    if (canvas && &t->gameObject() == &canvas->gameObject()) break;
    chain.push_back(&t->gameObject());
  }
  Placement p;
  if (canvas) {
    p = canvas->RootPlacement();
  } else {
    const Vec2 screen = Runtime::Current().screenSize;
    p.rect = {0, 0, screen.x, screen.y};
  }
  // Collected child first, so walked backwards: each step needs its parent's placement.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = Place(**it, p);
  return p;
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  const Placement p = placement();
  // Tested before the division; `local` is left untouched on failure.
  if (p.scale.x == 0 || p.scale.y == 0) return false;
  local = (screen - p.origin) / p.scale;
  return true;
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 size, Vec2 position) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

void RectTransform::SetStretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

}  // namespace engine
