#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Runtime.h"
#include "input/ButtonState.h"
#include "input/Gamepad.h"
#include "input/InputConfig.h"
#include "input/InputEvent.h"
#include "input/Key.h"
#include "input/ScriptedInput.h"
#include "input/Touch.h"

union SDL_Event;

namespace engine {

// The input devices, read once per frame (BeginFrame): touches, the mouse, keys, gamepads and
// the named buttons and axes of assets/config/input.json. Device events arrive through
// SdlEvents between frames and are applied, with scripted input, when the next frame begins;
// within a frame every query answers the same. Headless runs read scripted input only.
// Game code reads it through the Input facade.
class InputSystem final : public System {
 public:
  // `headless`: no devices, scripted input only. `config`: the bindings file.
  InputSystem(bool headless, const std::filesystem::path& config);
  ~InputSystem() override;

  void BeginFrame() override;

  ScriptedInput& script() { return script_; }

  // What the game sees. While something holds the game (Runtime::suspended: an ad, the movie),
  // every finger, key and button that is down, goes down or comes up is withheld from the game
  // until it has been let go in a frame of play: the back key or the tap that closes an ad, and
  // a press made under it and released after, never reach a scene. The frame that closes the
  // overlay began held, so it withholds its own input as well.

  // Touches of this frame, the mouse's stand-in finger included, oldest first.
  const std::vector<Touch>& touches() const { return touches_; }

  // The primary pointer: the finger that touched first while no other was down (or the mouse's
  // left button), until it lifts.
  bool pointerDown() const { return pointerDown_ && !primaryWithheld_; }
  bool pointerHeld() const { return pointerHeld_ && !primaryWithheld_; }
  bool pointerUp() const { return pointerUp_ && !primaryWithheld_; }
  Vec2 pointerPosition() const { return pointerPosition_; }

  const ButtonState& key(Key k) const;
  const ButtonState& mouseButton(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseDelta() const { return heldFrame_ ? Vec2(0, 0) : mouseDelta_; }
  Vec2 wheel() const { return heldFrame_ ? Vec2(0, 0) : wheel_; }

  int gamepadCount() const { return static_cast<int>(pads_.size()); }
  // pad < 0: any connected pad (held on any, the axis farthest from rest). Pads are numbered
  // in the order they were connected.
  ButtonState padButton(GamepadButton b, int pad) const;
  float padAxis(GamepadAxis a, int pad) const;

  // The hands as they are, nothing withheld: for what holds the game, which the player closes
  // with the very input the game must not see.
  bool unheldPointerHeld() const { return pointerHeld_; }
  bool unheldPointerUp() const { return pointerUp_; }
  const ButtonState& unheldKey(Key k) const;
  ButtonState unheldPadButton(GamepadButton b, int pad) const;

  // Named inputs. An unknown name reads as idle, with one log line per name.
  bool buttonHeld(const std::string& name) const;
  bool buttonDown(const std::string& name) const;
  bool buttonUp(const std::string& name) const;
  float axis(const std::string& name) const;     // smoothed key part, dead zone applied
  float axisRaw(const std::string& name) const;  // -1, 0, 1 for keys; analog after dead zone
  const InputConfig& config() const { return config_; }

 private:
  struct Finger {
    std::int64_t key = 0;
    Touch touch;
    Vec2 frameStart{0, 0};  // position when this frame began
    double lastChange = 0;
    bool pendingUp = false, pendingCancel = false;
    bool ended = false;  // reported as Ended or Canceled this frame, removed next frame
    bool withheld = false;
  };
  struct Pad {
    std::int64_t id = 0;
    SDL_GameController* handle = nullptr;
    std::array<ButtonState, kGamepadButtonCount> buttons{};
    std::array<bool, kGamepadButtonCount> withheld{};
    std::array<float, kGamepadAxisCount> axes{};
  };
  struct Named {
    ButtonState button;
    float raw = 0, value = 0, smooth = 0;
  };

  void OnSdlEvent(const SDL_Event& e);
  void Apply(const InputEvent& e);
  void FingerDown(std::int64_t key, Vec2 p);
  void FingerMove(std::int64_t key, Vec2 p);
  void FingerEnd(std::int64_t key, Vec2 p, bool cancel);
  Finger* FindFinger(std::int64_t key);
  Pad* FindPad(std::int64_t id);
  void StartPads();
  void ReleaseAll();
  void FinishTouches(double now);
  void UpdatePointer();
  void Withhold(bool held);
  ButtonState PadButton(GamepadButton b, int pad, bool withhold) const;
  void UpdateNamed(float dt);
  float SourceValue(const InputSource& s, float deadZone, float scale) const;
  bool SourceHeld(const InputSource& s) const;
  const Named* FindNamed(const std::string& name) const;

  bool headless_;
  ScriptedInput script_;
  std::vector<InputEvent> deviceQueue_;
  InputConfig config_;
  std::unordered_map<std::string, std::size_t> namedIndex_;
  std::vector<Named> named_;
  mutable std::unordered_set<std::string> unknownNames_;

  std::array<ButtonState, kKeyCount> keys_{};
  std::array<ButtonState, 5> mouseButtons_{};
  std::array<bool, kKeyCount> keyWithheld_{};
  std::array<bool, 5> mouseWithheld_{};
  bool heldFrame_ = false, primaryWithheld_ = false;
  Vec2 mousePosition_{0, 0}, mouseDelta_{0, 0}, wheel_{0, 0};
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::vector<Pad> pads_;
  std::unordered_map<std::int64_t, SDL_GameController*> openedPads_;
  bool controllersInitialised_ = false;
  bool frameBegun_ = false;
  bool padsTried_ = false;  // the gamepad subsystem was started (or failed to)
  bool mouseSeen_ = false;

  std::int64_t primaryKey_ = 0;
  bool hasPrimary_ = false;
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  Vec2 pointerPosition_{0, 0};
};

}  // namespace engine
