/*
 * Turns SDL events and scripted input into one consistent picture of touches, pointer, keys,
 * mouse, pads and named inputs per frame. OnSdlEvent translates a device event into an InputEvent
 * and queues it; BeginFrame retires last frame's edges, applies the queued device events and then
 * the scripted ones, and derives the rest in a fixed order: withholding, touches, pointer, named
 * inputs. Each of those steps reads what the earlier ones left behind, so their order matters. The
 * const queries at the end then read the finished state, most of them hiding input that is marked
 * as withheld.
 */
#include "input/InputSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Log.h"
#include "core/Time.h"
#include "render/SdlEvents.h"

namespace engine {
namespace {
// The mouse's stand-in finger; real finger ids from SDL are small or pointer-like values.
constexpr std::int64_t kMouseFinger = std::int64_t{1} << 41;
// Queries that return a reference hand this out for an invalid or withheld button, so it has to
// outlive the call.
const ButtonState kIdle{};

// Rescales what lies beyond the dead zone so the output starts from 0 at its edge instead of
// jumping, and still reaches 1 at full travel. With dz 0.2, an input of 0.6 gives (0.6 - 0.2) /
// 0.8 = 0.5, and -0.6 gives -0.5.
float DeadZone(float v, float dz) {
  const float a = std::fabs(v);
  if (a <= dz) return 0;
  return std::copysign((a - dz) / (1 - dz), v);
}

// Lands exactly on the target once it is within one step, so a smoothed axis neither overshoots
// nor jitters around it.
float MoveTowards(float from, float to, float step) {
  if (std::fabs(to - from) <= step) return to;
  return from + std::copysign(step, to - from);
}

// SDL reports window points with y down; the game wants drawable pixels with y up.
Vec2 ToScreen(Uint32 windowId, float x, float y) {
  // The scale stays 1 if the window is gone or reports an empty size, which also avoids a division
  // by zero. With a 400x300 window and an 800x600 screen, the point (100, 50) becomes (200, 500).
  const Vec2 screen = Runtime::Current().screenSize;
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = screen.x / static_cast<float>(ww);
      sy = screen.y / static_cast<float>(wh);
    }
  }
  return {x * sx, screen.y - y * sy};
}

// SDL numbers the middle button before the right one, so the index cannot be had by subtracting
// one. Apply relies on 0 being the left button; -1 makes OnSdlEvent drop the event.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

float AxisValue(Sint16 raw, int axis) {
  // The range of Sint16 is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  // SDL's sticks are y-down; up is positive here, like the screen.
  if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
  return v;
}
}  // namespace

// named_ runs parallel to the bindings, and namedIndex_ maps a name to its slot in both. emplace
// keeps the first entry, so if a name occurs twice, lookups find the earlier binding. A headless
// system returns before registering for SDL events.
InputSystem::InputSystem(bool headless, const std::filesystem::path& config)
    : headless_(headless), config_(InputConfig::Load(config)) {
  for (std::size_t i = 0; i < config_.bindings().size(); ++i)
    namedIndex_.emplace(config_.bindings()[i].name, i);
  named_.resize(config_.bindings().size());
  if (headless_) return;
  SdlEvents::Add(this, [this](const SDL_Event& e) { OnSdlEvent(e); });
}

// Gamepads wait until the first frame has been shown (the subsystem costs start-up time, and a
// run of one frame never reads a pad): they start with the second frame, whether or not the
// first ran the game (the movie or an ad may hold it). Pads already plugged in are not missed:
// SDL announces each as added when the subsystem starts, and the next events open them.
void InputSystem::StartPads() {
  // Set before the attempt, so a failed start is logged once and not repeated every frame.
  padsTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    controllersInitialised_ = true;
  } else {
    Log::Write("input: gamepads are not available (", SDL_GetError(), ")");
  }
}

// Event delivery stops first, so no callback reaches an object being torn down. Pads are closed
// while their subsystem is still running, and the subsystem is quit only if StartPads got it
// going.
InputSystem::~InputSystem() {
  SdlEvents::Remove(this);
  for (auto& [id, handle] : openedPads_)
    if (handle) SDL_GameControllerClose(handle);
  openedPads_.clear();
  if (controllersInitialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Translates without touching the frame's state: a case that breaks queues its event for the next
// BeginFrame, one that returns drops it. Opening a pad is the exception, since that happens here
// at once.
void InputSystem::OnSdlEvent(const SDL_Event& e) {
  InputEvent out;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // a finger's echo; the finger counts
      out.kind = InputEvent::MouseMove;
      out.position = ToScreen(e.motion.windowID, static_cast<float>(e.motion.x),
                              static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      out.kind =
          e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseButtonDown : InputEvent::MouseButtonUp;
      out.code = MouseButtonIndex(e.button.button);
      if (out.code < 0) return;
      out.position = ToScreen(e.button.windowID, static_cast<float>(e.button.x),
                              static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // With reversed scrolling SDL delivers negated amounts; flipping them back gives both
      // settings the same sign.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out.kind = InputEvent::Wheel;
      out.position = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse's echo
      // SDL gives finger positions as fractions of the window, measured from the top. On a screen
      // 600 pixels high, y = 0.25 becomes 0.75 * 600 = 450 from the bottom.
      const Vec2 screen = Runtime::Current().screenSize;
      out.kind = e.type == SDL_FINGERDOWN ? InputEvent::FingerDown
                 : e.type == SDL_FINGERUP ? InputEvent::FingerUp
                                          : InputEvent::FingerMove;
      out.id = static_cast<std::int64_t>(e.tfinger.fingerId);
      out.position = {e.tfinger.x * screen.x, (1 - e.tfinger.y) * screen.y};
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is not a new press; only the physical change of the key is queued.
      if (e.key.repeat) return;
      out.kind = e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
      out.code = static_cast<int>(e.key.keysym.scancode);
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added pad `which` is a device index, but the later events carry the joystick
      // instance id. The pad is therefore opened first and filed under the instance id, which the
      // removal, button and axis cases can match.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) {
        Log::Write("input: a gamepad cannot be opened (", SDL_GetError(), ")");
        return;
      }
      out.kind = InputEvent::PadAdded;
      out.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      // SDL counts how often a controller is opened, so this close gives back the extra reference
      // and leaves the stored handle valid.
      if (openedPads_.count(out.id)) {
        SDL_GameControllerClose(pad);  // already open: SDL announces pads present at start-up too
        return;
      }
      openedPads_[out.id] = pad;
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      out.kind = InputEvent::PadRemoved;
      out.id = e.cdevice.which;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      out.kind =
          e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::PadButtonDown : InputEvent::PadButtonUp;
      out.id = e.cbutton.which;
      out.code = e.cbutton.button;
      break;
    case SDL_CONTROLLERAXISMOTION:
      out.kind = InputEvent::PadAxis;
      out.id = e.caxis.which;
      out.code = e.caxis.axis;
      out.value = AxisValue(e.caxis.value, e.caxis.axis);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
      // Keys released while another window has the focus never reach us.
      out.kind = InputEvent::ReleaseAll;
      break;
    default:
      return;
  }
  deviceQueue_.push_back(out);
}

void InputSystem::BeginFrame() {
  // exchange returns the old flag: false in the first frame, which skips the start, and true in
  // the second, which runs it. From then on padsTried_ ends the test early.
  if (!headless_ && !padsTried_ && std::exchange(frameBegun_, true)) StartPads();
  const double now = Time::unscaledTime();
  // Last frame's ended touches go; releases that came with the press are due now.
  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
  // Runs before new events are applied. Resetting the phase to Stationary lets FingerEnd tell a
  // finger that began this frame from an older one. A tap that went down and up before frame 1
  // reads Began in frame 1, Ended in frame 2, and is erased in frame 3.
  for (Finger& f : fingers_) {
    f.frameStart = f.touch.position;
    f.touch.phase = TouchPhase::Stationary;
    if (f.pendingUp || f.pendingCancel) {
      f.ended = true;
      f.touch.phase = f.pendingCancel ? TouchPhase::Canceled : TouchPhase::Ended;
      f.pendingUp = f.pendingCancel = false;
    }
  }
  for (ButtonState& k : keys_) k.BeginFrame();
  for (ButtonState& b : mouseButtons_) b.BeginFrame();
  for (Pad& p : pads_)
    for (ButtonState& b : p.buttons) b.BeginFrame();
  mouseDelta_ = wheel_ = {0, 0};

  std::vector<InputEvent> events;
  // The swap leaves the queue empty for events that arrive from here on. Scripted events go after
  // the device's, so where both set the same value in a frame, the script's stands.
  events.swap(deviceQueue_);
  for (const InputEvent& e : script_.Take()) events.push_back(e);
  for (const InputEvent& e : events) Apply(e);

  // Comes after the events, so that input arriving this very frame is marked too, and before the
  // three steps below, which read the marks.
  Withhold(Runtime::HasCurrent() && Runtime::Current().suspended > 0);
  FinishTouches(now);
  UpdatePointer();
  UpdateNamed(Time::unscaledDeltaTime());
}

// Skips ended fingers, which stay in the list until the next frame: a key that goes down again in
// the same frame gets a fresh entry. The pointer is good only until fingers_ grows or shrinks.
InputSystem::Finger* InputSystem::FindFinger(std::int64_t key) {
  for (Finger& f : fingers_)
    if (f.key == key && !f.ended) return &f;
  return nullptr;
}

InputSystem::Pad* InputSystem::FindPad(std::int64_t id) {
  for (Pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

// A repeated down for a finger already on the screen counts as a move and starts no second touch.
void InputSystem::FingerDown(std::int64_t key, Vec2 p) {
  if (Finger* f = FindFinger(key)) {
    if (!f->pendingUp && !f->pendingCancel) f->touch.position = p;
    return;
  }
  // Takes the lowest id not in use: with 0 and 2 taken, the new finger gets 1. A finger that ended
  // this frame still occupies its id, so two touches of one frame never share one.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [id](const Finger& f) { return f.touch.fingerId == id; }))
    ++id;
  Finger f;
  f.key = key;
  f.touch.fingerId = id;
  f.touch.phase = TouchPhase::Began;
  f.touch.position = f.frameStart = p;
  f.lastChange = Time::unscaledTime();
  fingers_.push_back(f);
}

// Overwrites the position, so several moves in a frame collapse into the last; FinishTouches
// measures the distance from frameStart. Unknown fingers and those with an end pending are
// ignored.
void InputSystem::FingerMove(std::int64_t key, Vec2 p) {
  Finger* f = FindFinger(key);
  if (f && !f->pendingUp && !f->pendingCancel) f->touch.position = p;
}

// Ends a finger at once or, if it began this very frame, leaves a pending flag that the next
// BeginFrame turns into the end. A further end for the same finger does nothing.
void InputSystem::FingerEnd(std::int64_t key, Vec2 p, bool cancel) {
  Finger* f = FindFinger(key);
  if (!f || f->pendingUp || f->pendingCancel) return;
  // A cancel keeps the last known position, because its event need not carry a real one.
  if (!cancel) f->touch.position = p;
  if (f->touch.phase == TouchPhase::Began) {
    // Down and up before one frame: the frame sees it begin, the next sees it end.
    (cancel ? f->pendingCancel : f->pendingUp) = true;
  } else {
    f->ended = true;
    f->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
  }
}

// Fingers are canceled rather than lifted, so losing the focus does not look like a finished tap.
// FingerEnd only changes flags and the phase, so calling it while walking fingers_ is fine.
void InputSystem::ReleaseAll() {
  for (std::size_t i = 0; i < keys_.size(); ++i) keys_[i].Release();
  for (ButtonState& b : mouseButtons_) b.Release();
  for (Pad& p : pads_)
    for (ButtonState& b : p.buttons) b.Release();
  for (Finger& f : fingers_)
    if (!f.ended) FingerEnd(f.key, f.touch.position, true);
}

void InputSystem::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::FingerDown:
      FingerDown(e.id, e.position);
      break;
    case InputEvent::FingerMove:
      FingerMove(e.id, e.position);
      break;
    case InputEvent::FingerUp:
      FingerEnd(e.id, e.position, false);
      break;
    case InputEvent::FingerCancel:
      FingerEnd(e.id, e.position, true);
      break;
    case InputEvent::MouseMove:
      // The first position ever seen has nothing to be measured from, so it adds no delta. Later
      // moves add up: 10 to 14 to 20 within a frame gives 10.
      if (mouseSeen_) mouseDelta_ += e.position - mousePosition_;
      mousePosition_ = e.position;
      mouseSeen_ = true;
      // The mouse acts as a finger only while its left button is down; hovering makes no touch.
      if (mouseButtons_[0].held) FingerMove(kMouseFinger, e.position);
      break;
    case InputEvent::MouseButtonDown:
      if (e.code < 0 || e.code >= static_cast<int>(mouseButtons_.size())) break;
      // The position is taken over without adding to mouseDelta_; only MouseMove events count as
      // motion.
      mousePosition_ = e.position;
      mouseSeen_ = true;
      mouseButtons_[static_cast<std::size_t>(e.code)].Press();
      if (e.code == 0) FingerDown(kMouseFinger, e.position);
      break;
    case InputEvent::MouseButtonUp:
      if (e.code < 0 || e.code >= static_cast<int>(mouseButtons_.size())) break;
      mousePosition_ = e.position;
      mouseButtons_[static_cast<std::size_t>(e.code)].Release();
      if (e.code == 0) FingerEnd(kMouseFinger, e.position, false);
      break;
    case InputEvent::Wheel:
      wheel_ += e.position;
      break;
    case InputEvent::KeyDown:
    case InputEvent::KeyUp:
      // Code 0 is SDL's unknown scancode and is dropped along with anything beyond the array.
      if (e.code <= 0 || e.code >= kKeyCount) break;
      if (e.kind == InputEvent::KeyDown)
        keys_[static_cast<std::size_t>(e.code)].Press();
      else
        keys_[static_cast<std::size_t>(e.code)].Release();
      break;
    case InputEvent::PadAdded:
      if (!FindPad(e.id)) {
        Pad p;
        p.id = e.id;
        // A pad that was not opened through SDL, such as the scripted one, keeps a null handle.
        if (auto it = openedPads_.find(e.id); it != openedPads_.end()) p.handle = it->second;
        pads_.push_back(p);
      }
      break;
    case InputEvent::PadRemoved:
      // The handle was opened when the SDL event came in but is closed here, together with the
      // removal of the pad's state. Pads after it move down one place, so pad 1 becomes pad 0 when
      // the first is unplugged.
      if (auto it = openedPads_.find(e.id); it != openedPads_.end()) {
        if (it->second) SDL_GameControllerClose(it->second);
        openedPads_.erase(it);
      }
      std::erase_if(pads_, [&](const Pad& p) { return p.id == e.id; });
      break;
    case InputEvent::PadButtonDown:
    case InputEvent::PadButtonUp:
      if (Pad* p = FindPad(e.id); p && e.code >= 0 && e.code < kGamepadButtonCount) {
        ButtonState& b = p->buttons[static_cast<std::size_t>(e.code)];
        if (e.kind == InputEvent::PadButtonDown)
          b.Press();
        else
          b.Release();
      }
      break;
    case InputEvent::PadAxis:
      // Scripted values arrive unscaled, so the range is enforced here for both sources.
      if (Pad* p = FindPad(e.id); p && e.code >= 0 && e.code < kGamepadAxisCount)
        p->axes[static_cast<std::size_t>(e.code)] = std::clamp(e.value, -1.0f, 1.0f);
      break;
    case InputEvent::ReleaseAll:
      ReleaseAll();
      break;
  }
}

// Works out what each finger did over the whole frame and rebuilds touches_ in the order the
// fingers came down. Withheld fingers are left out of the list but stay tracked in fingers_.
void InputSystem::FinishTouches(double now) {
  touches_.clear();
  for (Finger& f : fingers_) {
    Touch& t = f.touch;
    if (t.phase == TouchPhase::Began) {
      t.deltaPosition = {0, 0};
      t.deltaTime = 0;
      f.lastChange = now;
    } else {
      t.deltaPosition = t.position - f.frameStart;
      const bool moved = t.deltaPosition != Vec2(0, 0);
      // An ended finger keeps the Ended or Canceled it was given, even if it also moved this
      // frame.
      if (!f.ended) t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
      // Time since the finger last began or moved, not the frame's length. With frames of 0.02 s,
      // a finger that rests for two frames after touching and moves in the third reports 0.06
      // there.
      t.deltaTime = static_cast<float>(now - f.lastChange);
      if (moved) f.lastChange = now;
    }
    if (!f.withheld) touches_.push_back(t);
  }
}

void InputSystem::Withhold(bool held) {
  heldFrame_ = held;
  // Withheld from the first held frame it is active in until a frame of play finds it let go.
  auto mark = [held](const ButtonState& b, bool& withheld) {
    // The release frame counts as active too. A key pressed under an ad and let go in play is
    // therefore still hidden in the frame it reads up, and the mark clears in the first frame of
    // play with no activity.
    const bool active = b.held || b.down || b.up;
    withheld = held ? withheld || active : withheld && active;
  };
  for (std::size_t i = 0; i < keys_.size(); ++i) mark(keys_[i], keyWithheld_[i]);
  for (std::size_t i = 0; i < mouseButtons_.size(); ++i) mark(mouseButtons_[i], mouseWithheld_[i]);
  for (Pad& p : pads_)
    for (std::size_t i = 0; i < p.buttons.size(); ++i) mark(p.buttons[i], p.withheld[i]);
  // A finger is withheld for as long as it stays on the screen.
  if (held)
    for (Finger& f : fingers_) f.withheld = true;
}

// Follows one finger by key, since entries of fingers_ move around. A lifted primary is still
// listed in its last frame, which yields pointerUp_; the next frame finds it gone and may choose
// another.
void InputSystem::UpdatePointer() {
  pointerDown_ = pointerUp_ = false;
  const Finger* primary = nullptr;
  if (hasPrimary_) {
    for (const Finger& f : fingers_)
      if (f.key == primaryKey_) primary = &f;
    if (!primary) hasPrimary_ = false;
  }
  if (!hasPrimary_) {
    // A new primary only when no older finger is still down: a second finger is never promoted.
    const bool olderDown = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
      // Example: A is primary and B joins. When A lifts, B counts as older and is not promoted,
      // and a finger C that lands while B is down is passed over as well. After B has lifted, the
      // next touch becomes primary.
      return !f.ended && f.touch.phase != TouchPhase::Began;
    });
    if (!olderDown) {
      for (const Finger& f : fingers_) {
        if (f.touch.phase == TouchPhase::Began) {
          primary = &f;
          primaryKey_ = f.key;
          hasPrimary_ = true;
          pointerDown_ = true;
          break;
        }
      }
    }
  }
  primaryWithheld_ = primary && primary->withheld;
  // Without a primary the position follows the mouse once it has been seen, so hovering works;
  // otherwise it stays where the last touch left it.
  if (primary) {
    pointerPosition_ = primary->touch.position;
    pointerHeld_ = !primary->ended;
    pointerUp_ = primary->ended;
  } else {
    pointerHeld_ = false;
    if (mouseSeen_) pointerPosition_ = mousePosition_;
  }
}

// Goes through the withholding queries, so a key or button hidden from the game cannot hold a
// named input either. A pad index of -1 asks all connected pads.
bool InputSystem::SourceHeld(const InputSource& s) const {
  switch (s.kind) {
    case InputSource::Key:
      return key(static_cast<Key>(s.code)).held;
    case InputSource::MouseButton:
      return mouseButton(s.code).held;
    case InputSource::PadButton:
      return padButton(static_cast<GamepadButton>(s.code), -1).held;
    // A trigger or stick bound as a button counts as held past half way.
    case InputSource::PadAxis:
      // Tests the axis before dead zone and scale, so a binding's scale does not shift the point
      // where it turns into a button.
      return std::fabs(padAxis(static_cast<GamepadAxis>(s.code), -1)) >= 0.5f;
    case InputSource::MouseAxis:
      return false;
  }
  return false;
}

// Mouse and wheel amounts are this frame's movement times scale and skip the dead zone; both read
// 0 in a frame that is held. Keys and buttons yield 0 here, as UpdateNamed handles them as the
// digital part.
float InputSystem::SourceValue(const InputSource& s, float deadZone, float scale) const {
  if (s.kind == InputSource::MouseAxis) {
    switch (s.code) {
      case InputSource::kMouseX:
        return mouseDelta().x * scale;
      case InputSource::kMouseY:
        return mouseDelta().y * scale;
      case InputSource::kWheelY:
        return wheel().y * scale;
      case InputSource::kWheelX:
        return wheel().x * scale;
      default:
        return 0;
    }
  }
  if (s.kind == InputSource::PadAxis)
    return DeadZone(padAxis(static_cast<GamepadAxis>(s.code), -1), deadZone) * scale;
  return 0;
}

void InputSystem::UpdateNamed(float dt) {
  const auto& bindings = config_.bindings();
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const InputBinding& b = bindings[i];
    Named& n = named_[i];
    // Keys and buttons make the digital part (-1, 0, 1); sticks, triggers and the mouse the
    // analog part, of which the one farthest from rest counts. An analog source held past half
    // way also holds the input as a button.
    bool keyPos = false, keyNeg = false, analogHeld = false;
    float analog = 0;
    auto scan = [&](const std::vector<InputSource>& list, float sign, bool& keyHeld) {
      for (const InputSource& s : list) {
        if (s.analog()) {
          const float v = sign * SourceValue(s, b.deadZone, b.scale);
          // Compares magnitudes, so -0.8 beats 0.5 and keeps its sign; on a tie the source listed
          // first stays.
          if (std::fabs(v) > std::fabs(analog)) analog = v;
          if (SourceHeld(s)) analogHeld = true;
        } else if (SourceHeld(s)) {
          keyHeld = true;
        }
      }
    };
    scan(b.positive, 1, keyPos);
    scan(b.negative, -1, keyNeg);
    bool held = keyPos || keyNeg || analogHeld;
    // Opposite keys cancel to 0 on the axis, yet the input still counts as held.
    const float digital = (keyPos ? 1.0f : 0.0f) - (keyNeg ? 1.0f : 0.0f);
    // With snap, reversing direction starts from rest: a smooth of 0.6 and a digital of -1 have a
    // negative product, so smooth drops to 0 before it moves.
    if (digital != 0 && b.snap && n.smooth * digital < 0) n.smooth = 0;
    // Sensitivity and gravity are rates per second. At a sensitivity of 3 and a dt of 0.02 a
    // pressed key adds 0.06 a frame and reaches 1 in the 17th.
    n.smooth = digital != 0 ? MoveTowards(n.smooth, digital, b.sensitivity * dt)
                            : MoveTowards(n.smooth, 0, b.gravity * dt);
    // raw takes the key at full strength, value its smoothed part. One frame after a press, with
    // smooth at 0.06 and a stick at 0.4, raw is 1 while value is 0.4.
    n.raw = std::fabs(analog) > std::fabs(digital) ? analog : digital;
    n.value = std::fabs(analog) > std::fabs(n.smooth) ? analog : n.smooth;
    // Only the results are negated. smooth keeps the direction of the keys, which the snap test
    // and the next step compare it with.
    if (b.invert) {
      n.raw = -n.raw;
      n.value = -n.value;
    }
    // A scripted axis replaces both results and is not inverted, but a key that is held still
    // holds the button.
    if (auto it = script_.axes().find(b.name); it != script_.axes().end()) {
      n.raw = n.value = it->second;
      held = held || std::fabs(it->second) >= 0.5f;
    }
    // The edges compare with last frame's held, so held has to be overwritten last.
    n.button.down = held && !n.button.held;
    n.button.up = !held && n.button.held;
    n.button.held = held;
  }
}

const InputSystem::Named* InputSystem::FindNamed(const std::string& name) const {
  // The pointer stays valid because named_ is sized once, in the constructor.
  if (auto it = namedIndex_.find(name); it != namedIndex_.end()) return &named_[it->second];
  if (unknownNames_.insert(name).second)
    Log::Write("input: no named input \"", name, "\" in the bindings; it reads as idle");
  return nullptr;
}

bool InputSystem::buttonHeld(const std::string& name) const {
  const Named* n = FindNamed(name);
  return n && n->button.held;
}
bool InputSystem::buttonDown(const std::string& name) const {
  const Named* n = FindNamed(name);
  return n && n->button.down;
}
bool InputSystem::buttonUp(const std::string& name) const {
  const Named* n = FindNamed(name);
  return n && n->button.up;
}
float InputSystem::axis(const std::string& name) const {
  const Named* n = FindNamed(name);
  return n ? n->value : 0;
}
float InputSystem::axisRaw(const std::string& name) const {
  const Named* n = FindNamed(name);
  return n ? n->raw : 0;
}

const ButtonState& InputSystem::unheldKey(Key k) const {
  const int code = static_cast<int>(k);
  return code > 0 && code < kKeyCount ? keys_[static_cast<std::size_t>(code)] : kIdle;
}

const ButtonState& InputSystem::key(Key k) const {
  const int code = static_cast<int>(k);
  // The range is checked before keyWithheld_ is indexed; an invalid code falls through to
  // unheldKey, which answers with kIdle.
  return code > 0 && code < kKeyCount && keyWithheld_[static_cast<std::size_t>(code)]
             ? kIdle
             : unheldKey(k);
}

const ButtonState& InputSystem::mouseButton(int button) const {
  if (button < 0 || button >= static_cast<int>(mouseButtons_.size())) return kIdle;
  const auto at = static_cast<std::size_t>(button);
  return mouseWithheld_[at] ? kIdle : mouseButtons_[at];
}

ButtonState InputSystem::PadButton(GamepadButton b, int pad, bool withhold) const {
  const auto index = static_cast<std::size_t>(b);
  // A negative value turns into a huge unsigned one, so one comparison covers both ends.
  if (index >= static_cast<std::size_t>(kGamepadButtonCount)) return {};
  auto of = [&](const Pad& p) {
    return withhold && p.withheld[index] ? ButtonState{} : p.buttons[index];
  };
  if (pad >= 0)
    return pad < gamepadCount() ? of(pads_[static_cast<std::size_t>(pad)]) : ButtonState{};
  ButtonState any;
  bool anyUp = false;
  for (const Pad& p : pads_) {
    const ButtonState one = of(p);
    any.held = any.held || one.held;
    any.down = any.down || one.down;
    anyUp = anyUp || one.up;
  }
  // Across pads, up means the last holder let go: if one pad releases while another still holds
  // the button, it reads held and not up.
  any.up = anyUp && !any.held;
  return any;
}

ButtonState InputSystem::padButton(GamepadButton b, int pad) const {
  return PadButton(b, pad, true);
}

ButtonState InputSystem::unheldPadButton(GamepadButton b, int pad) const {
  return PadButton(b, pad, false);
}

// Axes have no withheld mark, so this reads the same while the game is held. A pad number beyond
// the connected ones gives 0.
float InputSystem::padAxis(GamepadAxis a, int pad) const {
  const auto index = static_cast<std::size_t>(a);
  if (index >= static_cast<std::size_t>(kGamepadAxisCount)) return 0;
  if (pad >= 0) return pad < gamepadCount() ? pads_[static_cast<std::size_t>(pad)].axes[index] : 0;
  float best = 0;
  for (const Pad& p : pads_)
    if (std::fabs(p.axes[index]) > std::fabs(best)) best = p.axes[index];
  return best;
}

}  // namespace engine
