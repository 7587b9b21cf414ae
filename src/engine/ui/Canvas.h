#pragma once
#include "core/Component.h"
#include "ui/RectTransform.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a screen-space UI: its children are laid out in canvas units and drawn over the
// cameras. With ScaleWithScreenSize a canvas unit is a pixel of the reference resolution on
// any screen: the scale follows the width (match 0), the height (match 1) or, between, a
// geometric blend of both. Canvases draw and take pointers in order of sortOrder (higher on top),
// then of the hierarchy (later on top). A canvas inside another canvas is part of the outer one.
class Canvas final : public Component {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // ConstantPixelSize only
  int sortOrder = 0;
  // Its controls take the keyboard and gamepad focus (FocusNavigator); off for a HUD whose
  // controls have keys of their own.
  bool navigation = true;

  // Screen pixels per canvas unit on the current screen.
  float ScaleFactor() const;
  // The whole screen, in canvas units, origin bottom left.
  RectTransform::Placement RootPlacement() const;
  bool IsRoot() const { return RectTransform::RootCanvasOf(gameObject()) == this; }

  // Queues the canvas's graphics onto Draw2D in hierarchy order (the renderer's side).
  void Draw() const;
  // The topmost enabled raycast target containing a screen point, or null.
  GameObject* Raycast(Vec2 screen) const;
  // The Draw2D order of this canvas's commands.
  int drawOrder() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
