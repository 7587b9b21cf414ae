/*
 * Lays out a canvas's object tree and visits it in one order for both drawing and hit testing, so
 * what is seen on top also takes the pointer. ScaleFactor gives the pixels per unit, RootPlacement
 * turns the screen into the root rectangle, and Walk derives each child's placement from its
 * parent's. The walk works placements out anew every time and stores none. Enabling and disabling
 * add the canvas to the current EventSystem and remove it.
 */
#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Transform.h"
#include "ui/EventSystem.h"
#include "ui/Graphic.h"
#include "ui/Gui.h"

namespace engine {

template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr const char* kNames[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 2;
};

namespace {
const bool registered = Register<Canvas>("Canvas", [](TypeBuilder<Canvas>& t) {
  t.Field("scaleMode", &Canvas::scaleMode);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("scaleFactor", &Canvas::scaleFactor);
  t.Field("sortOrder", &Canvas::sortOrder);
  t.Field("navigation", &Canvas::navigation);
});

// One look at an object's components: its layout and the graphics to draw or hit (up to
// eight; a UI object has one or two). The type checks skip a dynamic_cast for the components
// every UI object has.
struct UiParts {
  static constexpr int kMax = 8;
  const RectTransform* rect = nullptr;
  const Graphic* graphics[kMax] = {};
  int count = 0;
};
UiParts PartsOf(const GameObject& g) {
  UiParts parts;
  const TypeInfo* transformType = &TypeOf<Transform>();
  const TypeInfo* rectType = &TypeOf<RectTransform>();
  for (const auto& c : g.components()) {
    const TypeInfo* type = &c->type();
    if (type == transformType) continue;
    if (type == rectType) {
      if (!parts.rect) parts.rect = static_cast<const RectTransform*>(c.get());
      continue;
    }
    // Disabled graphics are dropped here, so drawing and hit testing need no check of their own;
    // those past the limit are ignored.
    if (auto* graphic = dynamic_cast<const Graphic*>(c.get());
        graphic && parts.count < UiParts::kMax && graphic->isActiveAndEnabled())
      parts.graphics[parts.count++] = graphic;
  }
  return parts;
}

// Pre-order over the active objects below `g`, each with its placement: the order graphics
// are drawn in, so later ones are on top.
template <class F>
void Walk(const GameObject& g, const UiParts& parts, const RectTransform::Placement& p, F& f) {
  f(g, parts, p);
  for (const Transform* child : g.transform().children()) {
    const GameObject& c = child->gameObject();
    // Skipping an inactive child skips everything below it too.
    if (!c.activeInHierarchy()) continue;
    const UiParts childParts = PartsOf(c);
    Walk(c, childParts, RectTransform::Place(c, childParts.rect, p), f);
  }
}

template <class F>
void WalkCanvas(const Canvas& canvas, F&& f) {
  // The canvas's own object comes first, so its graphics lie beneath those of its children.
  Walk(canvas.gameObject(), PartsOf(canvas.gameObject()), canvas.RootPlacement(), f);
}
}  // namespace

float Canvas::ScaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor;
  const Vec2 screen = Runtime::Current().screenSize;
  // A size of zero or less has no usable ratio or logarithm, so the scale falls back to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  // Blending logarithms gives a geometric mean. On a 2560 by 720 screen with a 1280 by 720
  // reference, the values are 1 and 0; a match of 0.5 gives 2 to the power 0.5, about 1.41, where
  // a plain average would give 1.5.
  const float byWidth = std::log2(screen.x / referenceResolution.x);
  const float byHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

RectTransform::Placement Canvas::RootPlacement() const {
  const float s = ScaleFactor();
  const Vec2 screen = Runtime::Current().screenSize;
  RectTransform::Placement p;
  p.scale = {s, s};
  // A 2560 by 1440 screen at scale 2 is 1280 by 720 units. A scale of zero or less gives an empty
  // rectangle instead of a division by zero.
  p.rect = s > 0 ? Rect2{0, 0, screen.x / s, screen.y / s} : Rect2{0, 0, 0, 0};
  return p;
}

int Canvas::drawOrder() const {
  // Keeps every canvas strictly between -Gui::kOrder and Gui::kOrder, however large its sortOrder.
  return std::clamp(sortOrder, -(Gui::kOrder - 1), Gui::kOrder - 1);
}

void Canvas::Draw() const {
  const int order = drawOrder();
  WalkCanvas(*this,
             [order](const GameObject&, const UiParts& parts, const RectTransform::Placement& p) {
               for (int i = 0; i < parts.count; ++i) parts.graphics[i]->Draw(p, order);
             });
}

GameObject* Canvas::Raycast(Vec2 screen) const {
  // Each later hit overwrites the earlier one, so the walk must run to its end to find the
  // topmost; the break below only leaves the current object's graphics.
  const GameObject* top = nullptr;
  WalkCanvas(*this,
             [&](const GameObject& g, const UiParts& parts, const RectTransform::Placement& p) {
               for (int i = 0; i < parts.count; ++i) {
                 if (parts.graphics[i]->raycastTarget && p.Screen().Contains(screen)) {
                   top = &g;
                   break;
                 }
               }
             });
  return const_cast<GameObject*>(top);
}

void Canvas::OnEnable() {
  if (EventSystem* es = EventSystem::Current()) es->Add(*this);
}

void Canvas::OnDisable() {
  if (EventSystem* es = EventSystem::Current()) es->Remove(*this);
}

}  // namespace engine
