/*
 * Gives SDL's controller buttons and axes engine names while keeping SDL's numbers, so values
 * convert by a plain cast in either direction.
 */
#pragma once
#include <SDL2/SDL_gamecontroller.h>

namespace engine {

// Gamepad controls in SDL's game-controller layout (south face button = A).
enum class GamepadButton : int {
  A = SDL_CONTROLLER_BUTTON_A,
  B = SDL_CONTROLLER_BUTTON_B,
  X = SDL_CONTROLLER_BUTTON_X,
  Y = SDL_CONTROLLER_BUTTON_Y,
  Back = SDL_CONTROLLER_BUTTON_BACK,
  Guide = SDL_CONTROLLER_BUTTON_GUIDE,
  Start = SDL_CONTROLLER_BUTTON_START,
  LeftStick = SDL_CONTROLLER_BUTTON_LEFTSTICK,
  RightStick = SDL_CONTROLLER_BUTTON_RIGHTSTICK,
  LeftShoulder = SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
  RightShoulder = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
  DpadUp = SDL_CONTROLLER_BUTTON_DPAD_UP,
  DpadDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
  DpadLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT,
  DpadRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
// SDL's own bound rather than a count of the names above: newer SDL 2 releases define further
// buttons, and an array of this size has room for their codes too.
inline constexpr int kGamepadButtonCount = SDL_CONTROLLER_BUTTON_MAX;

// Sticks in -1..1 with up and right positive; triggers in 0..1.
enum class GamepadAxis : int {
  LeftX = SDL_CONTROLLER_AXIS_LEFTX,
  LeftY = SDL_CONTROLLER_AXIS_LEFTY,
  RightX = SDL_CONTROLLER_AXIS_RIGHTX,
  RightY = SDL_CONTROLLER_AXIS_RIGHTY,
  LeftTrigger = SDL_CONTROLLER_AXIS_TRIGGERLEFT,
  RightTrigger = SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};
// One past the last axis code; the six axes run from 0 to 5.
inline constexpr int kGamepadAxisCount = SDL_CONTROLLER_AXIS_MAX;

}  // namespace engine
