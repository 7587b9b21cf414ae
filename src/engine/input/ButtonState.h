#pragma once

namespace engine {

// One key or button across frames. A press and release that both arrive before the same frame
// still show as down in that frame and up in the next, so quick taps are never lost.
struct ButtonState {
  bool held = false;
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
  bool pendingUp = false;

  void BeginFrame() {
    down = up = false;
    if (pendingUp) {
      pendingUp = false;
      held = false;
      up = true;
    }
  }
  void Press() {
    if (pendingUp) {
      pendingUp = false;  // down, up and down again within one frame: still held
    } else if (!held) {
      held = true;
      down = true;
    }
  }
  void Release() {
    if (!held || pendingUp) return;
    if (down) {
      pendingUp = true;
    } else {
      held = false;
      up = true;
    }
  }
};

}  // namespace engine
