#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/Math.h"
#include "input/Gamepad.h"
#include "input/InputEvent.h"
#include "input/Key.h"

namespace engine {

// Input made by code: tests and the automatic player. Everything queued here is applied when
// the next frame begins, in the order it was queued, through the same path as device events.
// Headless runs get this input only.
class ScriptedInput {
 public:
  // Fingers, by a number the script chooses (the touch's fingerId is given out by the input
  // system). Positions in pixels, origin bottom left.
  void TouchDown(int finger, Vec2 position);
  void TouchMove(int finger, Vec2 position);
  void TouchUp(int finger, Vec2 position);
  void TouchCancel(int finger);

  // The mouse; its left button also stands in for one finger.
  void MouseMove(Vec2 position);
  void MouseDown(int button, Vec2 position);
  void MouseUp(int button, Vec2 position);
  // Wheel notches; y positive scrolls away from the player.
  void Scroll(Vec2 notches);

  void KeyDown(Key key);
  void KeyUp(Key key);

  // A virtual gamepad that appears with its first use.
  void PadButtonDown(GamepadButton button);
  void PadButtonUp(GamepadButton button);
  void PadAxis(GamepadAxis axis, float value);

  // Holds a named axis at a value (dead zone and smoothing bypassed) until cleared.
  void SetAxis(const std::string& name, float value) { axes_[name] = value; }
  void ClearAxis(const std::string& name) { axes_.erase(name); }
  const std::map<std::string, float>& axes() const { return axes_; }

  // The input system's side: the events queued since the last frame.
  std::vector<InputEvent> Take();

  static constexpr std::int64_t kPadId = -1000;

 private:
  void Push(InputEvent e) { queue_.push_back(e); }
  void EnsurePad();
  std::vector<InputEvent> queue_;
  std::map<std::string, float> axes_;
  bool padAdded_ = false;
};

}  // namespace engine
