/*
 * Gathers keys, mouse, gamepad and on-screen buttons once per frame into plain fields that other
 * code can read. ButtonDown and ButtonUp set the on-screen flags between frames, and Update merges
 * them with the polled devices. Sticks pass through RadialDeadZone first; the look stick then also
 * goes through AccelerateInput, while the move stick is added to the direction keys. DpadAxis
 * turns each direction pad axis into hold and press flags, with latches that carry over from one
 * frame to the next.
 */
#include "controls/InputControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fps/FpsPlayer.h"
#include "engine/input/Input.h"

namespace {
const bool registered =
    engine::Register<InputControl>("InputControl", [](engine::TypeBuilder<InputControl>& t) {
      t.Field("deadzone", &InputControl::deadzone);
      t.Op("ButtonDown", &InputControl::ButtonDown);
      t.Op("ButtonUp", &InputControl::ButtonUp);
    });

using engine::Input;

bool Held(const char* name) { return Input::GetButton(name); }
bool Pressed(const char* name) { return Input::GetButtonDown(name); }
bool Released(const char* name) { return Input::GetButtonUp(name); }

// One axis of the direction pad: a stick-like -1/0/1 that must read as held buttons and as
// one-frame presses, the way a keyboard arrow would.
void DpadAxis(float value, bool& negHold, bool& posHold, bool& negPress, bool& posPress,
              bool& negLatch, bool& posLatch) {
  if (value > 0) {
    posHold = true;
    negHold = false;
    negLatch = false;
    negPress = false;
    // The latch still holds the previous frame's state here, so it must be read before it is set.
    // Axis values 0, 1, 1, 0 give a press on the second frame only. Clearing the opposite latch
    // above lets a direct jump from 1 to -1 count as a new press.
    posPress = !posLatch;
    posLatch = true;
  } else if (value < 0) {
    negHold = true;
    posHold = false;
    posLatch = false;
    posPress = false;
    negPress = !negLatch;
    negLatch = true;
  } else {
    negHold = posHold = negPress = posPress = negLatch = posLatch = false;
  }
}
}  // namespace

void InputControl::ButtonDown(engine::GameObject* obj) {
  if (!obj) return;
  // The flag stays set until ButtonUp gets an object with the same tag. Objects with other tags
  // are ignored.
  if (obj->CompareTag("FireButton")) fireHoldUI = true;
  else if (obj->CompareTag("ReloadButton")) reloadHoldUI = true;
}

void InputControl::ButtonUp(engine::GameObject* obj) {
  if (!obj) return;
  if (obj->CompareTag("FireButton")) fireHoldUI = false;
  else if (obj->CompareTag("ReloadButton")) reloadHoldUI = false;
}

float InputControl::AccelerateInput(float input) {
  // The constants 0.125 and 8 cancel out, which leaves input times its absolute value: the curve
  // is quadratic but keeps the sign. At a steady 60 frames a second the time factor is 1, so 0.5
  // gives 0.25 and -0.5 gives -0.25.
  return input * 0.125f * (std::abs(input) * 8.0f) * engine::Time::smoothDeltaTime() * 60.0f;
}

engine::Vec2 InputControl::RadialDeadZone(engine::Vec2 stick, float dz) {
  const float len = glm::length(stick);
  // The second test matters when dz is 0: a centred stick would otherwise be divided by its zero
  // length.
  if (len < dz || len <= 0) return {0, 0};
  // A dead zone of 1 or more leaves no live range at all.
  if (dz >= 1) return {0, 0};
  // Keeps the direction and stretches the range from dz to 1 over 0 to 1, so there is no jump at
  // the edge. With dz 0.2, a stick at (0.6, 0) gives 0.4 / 0.8, that is (0.5, 0).
  return stick / len * ((len - dz) / (1 - dz));
}

void InputControl::Start() { player_ = gameObject().GetComponent<engine::FpsPlayer>(); }

void InputControl::Update() {
  engine::FpsPlayer* player = player_.get();
  // Without a player, or during a level restart, only fireHold is cleared; the other fields keep
  // the values of the last full update.
  if (!player || player->levelRestarting) {
    fireHold = false;
    return;
  }

  leftHold = Held("Left");
  rightHold = Held("Right");
  forwardHold = Held("Forward");
  backHold = Held("Back");
  // Opposite keys held together cancel out to 0.
  moveXButton = leftHold && !rightHold ? -1.0f : (rightHold && !leftHold ? 1.0f : 0.0f);
  moveYButton = forwardHold && !backHold ? 1.0f : (backHold && !forwardHold ? -1.0f : 0.0f);

  moveInput = RadialDeadZone({Input::GetAxis("Joystick Move X"), Input::GetAxis("Joystick Move Y")},
                             deadzone);
  lookInput = RadialDeadZone({Input::GetAxis("Joystick Look X"), Input::GetAxis("Joystick Look Y")},
                             deadzone);

  // Key and stick add up, so the sum needs the clamp: a held key with the stick at 0.5 would give
  // 1.5. A key against a full opposite stick gives 0.
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);

  // Mouse movement is added as it comes; only the stick's share is curved and scaled by frame
  // time.
  lookX = Input::GetAxisRaw("Mouse X") + AccelerateInput(lookInput.x);
  lookY = Input::GetAxisRaw("Mouse Y") + AccelerateInput(lookInput.y);

  // A key or mouse "Fire" shoots once per press; the on-screen button and the trigger hold.
  fireHold = Input::GetAxisRaw("Xbox R Trigger") > 0.1f || fireHoldUI || Pressed("Fire");
  zoomHold = zooming_now;

  DpadAxis(Input::GetAxis("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress,
           xboxDpadRightPress, xbdpLstate, xbdpRstate);
  // The negative direction comes first in each pair of arguments, so a positive Y value means up.
  DpadAxis(Input::GetAxis("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress,
           xboxDpadUpPress, xbdpDstate, xbdpUstate);

  mouseWheel = Input::GetAxis("Mouse Scroll Wheel");
  // The key gives a single frame, but the on-screen button keeps this true for as long as it is
  // held.
  reloadPress = Pressed("Reload") || reloadHoldUI;

  fireModePress = Pressed("Fire Mode");
  jumpHold = Held("Jump");
  jumpPress = Pressed("Jump");
  crouchHold = Held("Crouch");
  proneHold = Held("Prone");
  sprintHold = Held("Sprint");
  leanLeftHold = Held("Lean Left");
  leanRightHold = Held("Lean Right");
  useHold = Held("Use");
  usePress = Pressed("Use");
  usePressUp = Released("Use");
  toggleCameraHold = Held("Toggle Camera");
  toggleCameraDown = Pressed("Toggle Camera");
  grenadeHold = Held("Throw Grenade");
  meleePress = Pressed("Melee Attack");
  flashlightPress = Pressed("Toggle Flashlight");
  holsterPress = Pressed("Holster Weapon");
  dropPress = Pressed("Drop Weapon");
  bulletTimePress = Pressed("Bullet Time");
  deadzonePress = Pressed("Toggle Deadzone Aiming");
  helpPress = Pressed("Help");
  menuPress = Pressed("Main Menu");
  pausePress = Pressed("Pause");
  selectNextPress = Pressed("Select Next Weapon");
  selectPrevPress = Pressed("Select Previous Weapon");
  selectGrenPress = Pressed("Select Next Grenade");
  bool* const weapons[10] = {&selectWeap0Press, &selectWeap1Press, &selectWeap2Press,
                             &selectWeap3Press, &selectWeap4Press, &selectWeap5Press,
                             &selectWeap6Press, &selectWeap7Press, &selectWeap8Press,
                             &selectWeap9Press};
  // The table order ties the button name to the field: "Select Weapon 3" sets selectWeap3Press.
  for (int i = 0; i < 10; ++i) *weapons[i] = Pressed(("Select Weapon " + std::to_string(i)).c_str());
}
