#pragma once
#include <cstdint>

#include "core/Math.h"

namespace engine {

// A device change as the input system consumes it at the start of a frame. SDL events and
// scripted input are both turned into these, so a script drives exactly the code a player does.
struct InputEvent {
  enum Kind {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    PadAdded,
    PadRemoved,
    PadButtonDown,
    PadButtonUp,
    PadAxis,
    ReleaseAll,  // focus lost: nothing stays held
  };
  Kind kind = MouseMove;
  std::int64_t id = 0;  // finger key or gamepad id
  int code = 0;         // scancode, mouse button (0 left, 1 right, 2 middle), pad button or axis
  Vec2 position{0, 0};  // pixels, origin bottom left; the wheel's notches for Wheel
  float value = 0;      // pad axis value
};

}  // namespace engine
