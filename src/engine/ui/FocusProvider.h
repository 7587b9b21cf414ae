#pragma once
#include <vector>

#include "render/Draw2D.h"

namespace engine {

class GameObject;

// Controls outside the canvases (a menu's world-space sprite buttons) that the keyboard and a
// gamepad reach through the FocusNavigator. A provider registers itself for its lifetime and
// says, when asked, which of its controls a pointer could press right now and where they are;
// the canvases' own buttons and sliders the navigator finds by itself.
class FocusProvider {
 public:
  struct Control {
    GameObject* object;
    Rect2 rect;  // screen pixels, origin bottom left
  };

  FocusProvider();
  virtual ~FocusProvider();
  FocusProvider(const FocusProvider&) = delete;
  FocusProvider& operator=(const FocusProvider&) = delete;

  virtual void Collect(std::vector<Control>& out) const = 0;
  // Enter or a gamepad's A on one of its controls: as a click.
  virtual void Press(GameObject& control) = 0;
  // Left or right (-1, +1) on a control that adjusts; false when it does not.
  virtual bool Adjust(GameObject&, int) { return false; }
  // The focus came to the control: bring it into view if it is scrolled away.
  virtual void Reveal(GameObject&) {}

  static const std::vector<FocusProvider*>& All();
};

}  // namespace engine
