/*
 * Forwards each static query to the InputSystem of the current Runtime, which Sys() looks up again
 * on every call. No device state is kept here, so answers follow whichever runtime is current.
 * Where Sys() gives null, the queries fall back to false, zero or an empty touch list. The Unheld
 * queries take the same route but read the system's separate unheld state, and Script() hands out
 * the object through which code feeds input in.
 */
#include "input/Input.h"

#include "core/Log.h"
#include "core/Runtime.h"
#include "input/InputSystem.h"

namespace engine {
namespace {
// Null either when no runtime is current or when the runtime has no input system; callers must
// test it.
InputSystem* Sys() {
  return Runtime::HasCurrent() ? Runtime::Current().Get<InputSystem>() : nullptr;
}
// Static so that the reference returned by touches() stays valid after the call.
const std::vector<Touch>& NoTouches() {
  static const std::vector<Touch> none;
  return none;
}
}  // namespace

int Input::touchCount() {
  return static_cast<int>(touches().size());
}
// An index outside the list throws std::out_of_range; a negative one turns into a huge unsigned
// value and throws too. Without an input system every index throws.
const Touch& Input::GetTouch(int index) {
  return touches().at(static_cast<std::size_t>(index));
}
const std::vector<Touch>& Input::touches() {
  InputSystem* s = Sys();
  return s ? s->touches() : NoTouches();
}

bool Input::pointerDown() {
  InputSystem* s = Sys();
  return s && s->pointerDown();
}
bool Input::pointerHeld() {
  InputSystem* s = Sys();
  return s && s->pointerHeld();
}
bool Input::pointerUp() {
  InputSystem* s = Sys();
  return s && s->pointerUp();
}
// The fallback (0, 0) is also a real position, the bottom left corner, so it does not tell that
// there is no pointer.
Vec2 Input::pointerPosition() {
  InputSystem* s = Sys();
  return s ? s->pointerPosition() : Vec2(0, 0);
}

bool Input::GetKey(Key k) {
  InputSystem* s = Sys();
  return s && s->key(k).held;
}
bool Input::GetKeyDown(Key k) {
  InputSystem* s = Sys();
  return s && s->key(k).down;
}
bool Input::GetKeyUp(Key k) {
  InputSystem* s = Sys();
  return s && s->key(k).up;
}
// Both keys count on every platform, so callers need no platform check of their own.
bool Input::backKeyDown() {
  return GetKeyDown(Key::Escape) || GetKeyDown(Key::AndroidBack);
}

bool Input::GetMouseButton(int b) {
  InputSystem* s = Sys();
  return s && s->mouseButton(b).held;
}
bool Input::GetMouseButtonDown(int b) {
  InputSystem* s = Sys();
  return s && s->mouseButton(b).down;
}
bool Input::GetMouseButtonUp(int b) {
  InputSystem* s = Sys();
  return s && s->mouseButton(b).up;
}
Vec2 Input::mousePosition() {
  InputSystem* s = Sys();
  return s ? s->mousePosition() : Vec2(0, 0);
}
Vec2 Input::mouseScrollDelta() {
  InputSystem* s = Sys();
  return s ? s->wheel() : Vec2(0, 0);
}

bool Input::GetButton(const std::string& n) {
  InputSystem* s = Sys();
  return s && s->buttonHeld(n);
}
bool Input::GetButtonDown(const std::string& n) {
  InputSystem* s = Sys();
  return s && s->buttonDown(n);
}
bool Input::GetButtonUp(const std::string& n) {
  InputSystem* s = Sys();
  return s && s->buttonUp(n);
}
float Input::GetAxis(const std::string& n) {
  InputSystem* s = Sys();
  return s ? s->axis(n) : 0;
}
float Input::GetAxisRaw(const std::string& n) {
  InputSystem* s = Sys();
  return s ? s->axisRaw(n) : 0;
}

int Input::gamepadCount() {
  InputSystem* s = Sys();
  return s ? s->gamepadCount() : 0;
}
bool Input::GetGamepadButton(GamepadButton b, int pad) {
  InputSystem* s = Sys();
  return s && s->padButton(b, pad).held;
}
bool Input::GetGamepadButtonDown(GamepadButton b, int pad) {
  InputSystem* s = Sys();
  return s && s->padButton(b, pad).down;
}
float Input::GetGamepadAxis(GamepadAxis a, int pad) {
  InputSystem* s = Sys();
  return s ? s->padAxis(a, pad) : 0;
}

bool Input::Unheld::pointerHeld() {
  InputSystem* s = Sys();
  return s && s->unheldPointerHeld();
}
bool Input::Unheld::pointerUp() {
  InputSystem* s = Sys();
  return s && s->unheldPointerUp();
}
bool Input::Unheld::GetKey(Key k) {
  InputSystem* s = Sys();
  return s && s->unheldKey(k).held;
}
bool Input::Unheld::GetKeyUp(Key k) {
  InputSystem* s = Sys();
  return s && s->unheldKey(k).up;
}
// Takes no pad number: -1 asks for any connected gamepad.
bool Input::Unheld::GetGamepadButtonDown(GamepadButton b) {
  InputSystem* s = Sys();
  return s && s->unheldPadButton(b, -1).down;
}

ScriptedInput& Input::Script() {
  if (InputSystem* s = Sys()) return s->script();
  // Nothing reads this one; say so once instead of crashing a bare test loop.
  static ScriptedInput nowhere;
  // Static, so the line is logged once per process, however many runtimes come and go. The
  // fallback object is shared by all such calls as well.
  static bool told = false;
  if (!told) {
    told = true;
    Log::Line("input: scripted input without an input system goes nowhere");
  }
  return nowhere;
}

}  // namespace engine
