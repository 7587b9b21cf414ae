#pragma once
#include <SDL2/SDL_scancode.h>

namespace engine {

// A key by its place on the keyboard (an SDL scancode), so WASD stays WASD on any layout.
// The named values are the ones the game and its tests use; any other scancode converts too.
enum class Key : int {
  Unknown = SDL_SCANCODE_UNKNOWN,
  A = SDL_SCANCODE_A, B = SDL_SCANCODE_B, C = SDL_SCANCODE_C, D = SDL_SCANCODE_D,
  E = SDL_SCANCODE_E, F = SDL_SCANCODE_F, G = SDL_SCANCODE_G, H = SDL_SCANCODE_H,
  Q = SDL_SCANCODE_Q, R = SDL_SCANCODE_R, S = SDL_SCANCODE_S, V = SDL_SCANCODE_V,
  W = SDL_SCANCODE_W, X = SDL_SCANCODE_X, Z = SDL_SCANCODE_Z,
  Alpha1 = SDL_SCANCODE_1, Alpha2 = SDL_SCANCODE_2, Alpha3 = SDL_SCANCODE_3,
  Alpha0 = SDL_SCANCODE_0,
  Return = SDL_SCANCODE_RETURN,
  Escape = SDL_SCANCODE_ESCAPE,
  Backspace = SDL_SCANCODE_BACKSPACE,
  Tab = SDL_SCANCODE_TAB,
  Space = SDL_SCANCODE_SPACE,
  Right = SDL_SCANCODE_RIGHT, Left = SDL_SCANCODE_LEFT,
  Down = SDL_SCANCODE_DOWN, Up = SDL_SCANCODE_UP,
  LeftControl = SDL_SCANCODE_LCTRL, LeftShift = SDL_SCANCODE_LSHIFT,
  LeftAlt = SDL_SCANCODE_LALT,
  // What an Android device's back button arrives as; the game treats it like Escape.
  AndroidBack = SDL_SCANCODE_AC_BACK,
};

inline constexpr int kKeyCount = SDL_NUM_SCANCODES;

}  // namespace engine
