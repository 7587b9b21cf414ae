#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"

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
});

// Pre-order over the active objects below `g`, each with its placement: the order graphics
// are drawn in, so later ones are on top.
template <class F>
void Walk(const GameObject& g, const RectTransform::Placement& p, F& f) {
  f(g, p);
  for (const Transform* child : g.transform().children()) {
    const GameObject& c = child->gameObject();
    if (c.activeInHierarchy()) Walk(c, RectTransform::Place(c, p), f);
  }
}

template <class F>
void ForEachGraphic(const GameObject& g, F&& f) {
  for (const auto& c : g.components())
    if (auto* graphic = dynamic_cast<const Graphic*>(c.get()); graphic && graphic->isActiveAndEnabled())
      f(*graphic);
}
}  // namespace

float Canvas::ScaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor;
  const Vec2 screen = Runtime::Current().screenSize;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  const float byWidth = std::log2(screen.x / referenceResolution.x);
  const float byHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

RectTransform::Placement Canvas::RootPlacement() const {
  const float s = ScaleFactor();
  const Vec2 screen = Runtime::Current().screenSize;
  RectTransform::Placement p;
  p.scale = {s, s};
  p.rect = s > 0 ? Rect2{0, 0, screen.x / s, screen.y / s} : Rect2{0, 0, 0, 0};
  return p;
}

int Canvas::drawOrder() const { return std::clamp(sortOrder, -(Gui::kOrder - 1), Gui::kOrder - 1); }

void Canvas::Draw() const {
  const int order = drawOrder();
  auto draw = [order](const GameObject& g, const RectTransform::Placement& p) {
    ForEachGraphic(g, [&](const Graphic& graphic) { graphic.Draw(p, order); });
  };
  Walk(gameObject(), RootPlacement(), draw);
}

GameObject* Canvas::Raycast(Vec2 screen) const {
  const GameObject* top = nullptr;
  auto test = [&](const GameObject& g, const RectTransform::Placement& p) {
    ForEachGraphic(g, [&](const Graphic& graphic) {
      if (graphic.raycastTarget && p.Screen().Contains(screen)) top = &g;
    });
  };
  Walk(gameObject(), RootPlacement(), test);
  return const_cast<GameObject*>(top);
}

void Canvas::OnEnable() {
  if (EventSystem* es = EventSystem::Current()) es->Add(*this);
}

void Canvas::OnDisable() {
  if (EventSystem* es = EventSystem::Current()) es->Remove(*this);
}

}  // namespace engine
