#pragma once
#include <string>
#include <vector>

#include "core/Math.h"
#include "input/Gamepad.h"
#include "input/Key.h"
#include "input/ScriptedInput.h"
#include "input/Touch.h"

namespace engine {

// What the player's hands do this frame, for game code. Every answer holds for the whole
// frame (the devices are read when it begins). Without an input system (a bare test loop)
// everything reads as idle.
class Input {
 public:
  // Fingers on the screen, oldest first; on a desktop the left mouse button is one of them.
  static int touchCount();
  static const Touch& GetTouch(int index);  // index in [0, touchCount())
  static const std::vector<Touch>& touches();

  // The primary pointer (the first finger, or the mouse): went down, is down, went up this
  // frame, and where it is (pixels, origin bottom left).
  static bool pointerDown();
  static bool pointerHeld();
  static bool pointerUp();
  static Vec2 pointerPosition();

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // The device's back key went down this frame: Escape on a desktop.
  static bool backKeyDown();

  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  // Wheel notches this frame.
  static Vec2 mouseScrollDelta();

  // Named buttons and axes of assets/config/input.json.
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name);

  // pad < 0: any connected gamepad.
  static int gamepadCount();
  static bool GetGamepadButton(GamepadButton button, int pad = -1);
  static bool GetGamepadButtonDown(GamepadButton button, int pad = -1);
  static float GetGamepadAxis(GamepadAxis axis, int pad = -1);

  // The same with nothing withheld: while an ad or the movie holds the game, the answers above
  // leave out every press, release, key and button made under it (see InputSystem). Only what
  // holds the game reads these, since the player closes it with input no scene may see.
  struct Unheld {
    static bool pointerHeld();
    static bool pointerUp();
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static bool GetGamepadButtonDown(GamepadButton button);
  };

  // Input for the next frame, made by code (tests, the automatic player).
  static ScriptedInput& Script();
};

}  // namespace engine
