#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Fits an orthographic camera's view to the window's shape, every frame, so that a layout made
// for one frame reads on every screen from 4:3 to 21:9 and follows a resize or a switch to full
// screen at once. `contain`: the whole of `frame` (world units) is in view, with more around
// it on a screen of another shape (the menus). Otherwise the view lies within `frame`, which
// then covers the whole screen (a picture behind them). A perspective camera (the store's
// rifle stand) widens its field of view as an orthographic one of `frame` would grow, so that
// what it shows keeps its place among the menu's controls.
class CameraFit : public engine::Component {
 public:
  engine::Vec2 frame{0.96f, 0.64f};
  bool contain = true;

  // The orthographic size (half the view's height) that fits `frame` on a screen of `aspect`.
  static float OrthographicSize(engine::Vec2 frame, bool contain, float aspect);

  void Awake() override;
  void Update() override { Fit(); }

 private:
  void Fit();
  float baseFieldOfView_ = 0;  // the perspective camera's, for `frame`'s own height
};
