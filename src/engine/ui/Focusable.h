#pragma once
#include <vector>

#include "engine/render/Draw2D.h"

namespace engine {

class Component;

// A control outside the canvases (a menu's sprite button) that the keyboard and a gamepad can
// reach through the FocusNavigator. It registers itself for its lifetime; the canvases' buttons
// and sliders are found by the navigator itself.
class Focusable {
 public:
  Focusable();
  virtual ~Focusable();
  Focusable(const Focusable&);
  Focusable& operator=(const Focusable&) { return *this; }

  // It could be pressed by a pointer right now: shown, taking input, not under a dialog.
  virtual bool CanFocus() const = 0;
  // Where it is on the screen, in pixels, origin bottom left.
  virtual Rect2 FocusRect() const = 0;
  // Enter or a gamepad's A: as a click.
  virtual void FocusPress() = 0;
  // Left or right (-1, +1) on a control that adjusts (a slider); false when it does not.
  virtual bool FocusAdjust(int) { return false; }

  static const std::vector<Focusable*>& All();
  // Enabled, active in the hierarchy and in the loaded scene: the usual first half of CanFocus.
  static bool Live(const Component& c);
};

}  // namespace engine
