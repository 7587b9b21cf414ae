#pragma once
#include "engine/core/Math.h"
#include "engine/fps/FpsInput.h"

namespace engine {
class FpsPlayer;
class GameObject;
}  // namespace engine

// The player's input record, filled once per frame from the named inputs of input.json, the
// on-screen fire and reload buttons and the zoom slider. The first-person controller reads the
// inherited fireHold/reloadPress/zoomHold/lookX/lookY/moveX/moveY/mouseWheel from it.
class InputControl : public engine::FpsInput {
 public:
  // Set by the on-screen buttons (through the gameplay event hub) and by the zoom slider.
  bool fireHoldUI = false;
  bool reloadHoldUI = false;
  bool zooming_now = false;

  bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
  float moveXButton = 0, moveYButton = 0;
  float deadzone = 0.15f;

  bool xboxDpadLeftHold = false, xboxDpadRightHold = false;
  bool xboxDpadUpHold = false, xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false, xboxDpadRightPress = false;
  bool xboxDpadUpPress = false, xboxDpadDownPress = false;

  bool fireModePress = false;
  bool jumpHold = false, jumpPress = false;
  bool crouchHold = false;
  bool proneHold = false;
  bool sprintHold = false;
  bool leanLeftHold = false, leanRightHold = false;
  bool useHold = false, usePress = false, usePressUp = false;
  bool toggleCameraHold = false, toggleCameraDown = false;
  bool grenadeHold = false;
  bool meleePress = false;
  bool flashlightPress = false;
  bool holsterPress = false;
  bool dropPress = false;
  bool bulletTimePress = false;
  bool deadzonePress = false;
  bool helpPress = false;
  bool menuPress = false;
  bool pausePress = false;
  bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
  bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false;
  bool selectWeap4Press = false, selectWeap5Press = false, selectWeap6Press = false;
  bool selectWeap7Press = false, selectWeap8Press = false, selectWeap9Press = false;
  bool selectWeap0Press = false;

  // Part of the record the controller may read; nothing here writes them.
  bool zoomPress = false, moveHold = false, movePress = false, throwHold = false;

  // On-screen button pressed or released: "FireButton" and "ReloadButton" matter, any other
  // tag is ignored.
  void ButtonDown(engine::GameObject* obj);
  void ButtonUp(engine::GameObject* obj);

  // input x |input|, scaled to 60 frames per second by the smoothed frame time.
  static float AccelerateInput(float input);
  // Radial dead zone of a stick: shorter than dz is zero, longer is rescaled to reach 1.
  static engine::Vec2 RadialDeadZone(engine::Vec2 stick, float dz);

  void Start() override;
  void Update() override;

  engine::Vec2 moveStick() const { return moveInput; }
  engine::Vec2 lookStick() const { return lookInput; }

 private:
  engine::Vec2 moveInput{0, 0};
  engine::Vec2 lookInput{0, 0};
  bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
  engine::Ref<engine::FpsPlayer> player_;
};
