/*
 * Offers scripted touches, mouse, keys and a gamepad as calls that build the same InputEvents a
 * device produces. They take effect when InputSystem::BeginFrame collects them with Take and
 * applies them after the device's events.
 */
#include "input/ScriptedInput.h"

namespace engine {
namespace {
// Scripted fingers live in their own range of keys so they never meet a device's finger ids.
constexpr std::int64_t kScriptFingerBase = std::int64_t{1} << 40;

InputEvent Make(InputEvent::Kind kind, std::int64_t id, int code, Vec2 position, float value = 0) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.code = code;
  e.position = position;
  e.value = value;
  return e;
}
}  // namespace

void ScriptedInput::TouchDown(int finger, Vec2 p) {
  Push(Make(InputEvent::FingerDown, kScriptFingerBase + finger, 0, p));
}
void ScriptedInput::TouchMove(int finger, Vec2 p) {
  Push(Make(InputEvent::FingerMove, kScriptFingerBase + finger, 0, p));
}
void ScriptedInput::TouchUp(int finger, Vec2 p) {
  Push(Make(InputEvent::FingerUp, kScriptFingerBase + finger, 0, p));
}
// Carries no position, as a canceled finger stays where it was.
void ScriptedInput::TouchCancel(int finger) {
  Push(Make(InputEvent::FingerCancel, kScriptFingerBase + finger, 0, {}));
}

void ScriptedInput::MouseMove(Vec2 p) {
  Push(Make(InputEvent::MouseMove, 0, 0, p));
}
// The move goes first so that the jump to p counts in the mouse delta, which a button event leaves
// alone.
void ScriptedInput::MouseDown(int button, Vec2 p) {
  Push(Make(InputEvent::MouseMove, 0, 0, p));
  Push(Make(InputEvent::MouseButtonDown, 0, button, p));
}
void ScriptedInput::MouseUp(int button, Vec2 p) {
  Push(Make(InputEvent::MouseMove, 0, 0, p));
  Push(Make(InputEvent::MouseButtonUp, 0, button, p));
}
void ScriptedInput::Scroll(Vec2 notches) {
  Push(Make(InputEvent::Wheel, 0, 0, notches));
}

void ScriptedInput::KeyDown(Key key) {
  Push(Make(InputEvent::KeyDown, 0, static_cast<int>(key), {}));
}
void ScriptedInput::KeyUp(Key key) {
  Push(Make(InputEvent::KeyUp, 0, static_cast<int>(key), {}));
}

// Connects the scripted pad once, ahead of its first event: InputSystem drops button and axis
// events for a pad it does not know.
void ScriptedInput::EnsurePad() {
  if (padAdded_) return;
  padAdded_ = true;
  Push(Make(InputEvent::PadAdded, kPadId, 0, {}));
}
void ScriptedInput::PadButtonDown(GamepadButton b) {
  EnsurePad();
  Push(Make(InputEvent::PadButtonDown, kPadId, static_cast<int>(b), {}));
}
void ScriptedInput::PadButtonUp(GamepadButton b) {
  EnsurePad();
  Push(Make(InputEvent::PadButtonUp, kPadId, static_cast<int>(b), {}));
}
// Up is positive here; the sign flip for SDL's sticks does not apply to scripted values.
void ScriptedInput::PadAxis(GamepadAxis a, float value) {
  EnsurePad();
  Push(Make(InputEvent::PadAxis, kPadId, static_cast<int>(a), {}, value));
}

// Hands the events over and leaves the queue empty, so none is applied twice.
std::vector<InputEvent> ScriptedInput::Take() {
  std::vector<InputEvent> out;
  out.swap(queue_);
  return out;
}

}  // namespace engine
