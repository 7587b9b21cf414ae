#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "render/Draw2D.h"

namespace engine {

class Canvas;

// The layout of a UI object inside its parent's rectangle, in canvas units (pixels of the
// canvas's reference resolution). Anchors are fractions of the parent's rectangle: equal
// anchors pin a point and sizeDelta is the size; spread anchors stretch and sizeDelta is added
// to the spread. The pivot (fractions of the own rectangle) sits at the anchor point plus
// anchoredPosition. The object's Transform also counts: its local position (x, y) adds to
// anchoredPosition and its local scale (x, y) multiplies `scale`, so tweens made for any object
// move and scale UI too. Rotation is not applied to UI.
//
// Objects under a canvas without a RectTransform take their parent's rectangle unchanged.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0, 0};
  Vec2 scale{1, 1};
  // Set by a pressed button to shrink or swell it; multiplies scale. Not saved in files.
  Vec2 feedbackScale{1, 1};

  // Where a rectangle lands on the screen: screen = origin + scale * local, with `rect` in
  // local units relative to the pivot.
  struct Placement {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    Rect2 rect;
    Vec2 ToScreen(Vec2 local) const { return origin + scale * local; }
    Rect2 Screen() const;
  };

  // Placement of an object (with or without a RectTransform) inside its parent's placement.
  static Placement Place(const GameObject& object, const Placement& parent);
  // The same with the object's RectTransform (or null) already in hand.
  static Placement Place(const GameObject& object, const RectTransform* rt,
                         const Placement& parent);
  // This object's placement, walking up to its canvas (a screen of scale 1 when there is none).
  // Costs one step per ancestor; the canvas walk uses Place directly.
  Placement placement() const;

  // The rectangle in local units (relative to the pivot) and on the screen, in pixels.
  Rect2 rect() const { return placement().rect; }
  Rect2 screenRect() const { return placement().Screen(); }
  // Screen pixels to local units relative to the pivot; false when the scale is zero.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  Vec2 LocalToScreen(Vec2 local) const { return placement().ToScreen(local); }
  bool Contains(Vec2 screen) const { return screenRect().Contains(screen); }

  // Pins the rectangle to a point of the parent (both anchors at `anchor`) with this size.
  void SetFixed(Vec2 anchor, Vec2 size, Vec2 position = {0, 0});
  // Stretches it over the parent's rectangle, inset by nothing.
  void SetStretch();

  // The outermost canvas above (or on) this object, or null.
  static Canvas* RootCanvasOf(const GameObject& object);
};

}  // namespace engine
