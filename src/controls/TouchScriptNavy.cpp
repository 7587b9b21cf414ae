#include "controls/TouchScriptNavy.h"

#include "controls/InputControl.h"
#include "controls/OrvFPSTouchesHandler.h"
#include "controls/SliderController.h"
#include "controls/SmoothMouseLook.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fps/FpsPlayer.h"
#include "engine/render/Camera.h"
#include "state/GameSettings.h"

namespace {
const bool registered =
    engine::Register<TouchScriptNavy>("TouchScriptNavy", [](engine::TypeBuilder<TouchScriptNavy>& t) {
      t.Field("ZoomedTouchDrag", &TouchScriptNavy::ZoomedTouchDrag);
      t.Field("UnZoomedTouchDrag", &TouchScriptNavy::UnZoomedTouchDrag);
      t.Field("gamepadLookSpeed", &TouchScriptNavy::gamepadLookSpeed);
      t.Field("player", &TouchScriptNavy::player);
      t.Op("updateTouchDragWithSlider", &TouchScriptNavy::updateTouchDragWithSlider);
    });
}  // namespace

void TouchScriptNavy::Start() {
  OrvFPSTouchesHandler::onTouchBeginEvent.Add(this, "OnTouchDown", [this](engine::Vec2 p) { OnTouchDown(p); });
  OrvFPSTouchesHandler::onTouchMovEvent.Add(this, "OnTouchMoved", [this](engine::Vec2 p) { OnTouchMoved(p); });
  OrvFPSTouchesHandler::onTouchEndEvent.Add(this, "OnTouchUp", [this](engine::Vec2 p) { OnTouchUp(p); });
  smoothMouseLook = gameObject().GetComponent<SmoothMouseLook>();
  defaultZoomedTouchDrag = ZoomedTouchDrag;
  if (const auto* cam = gameObject().GetComponent<engine::Camera>()) unzoomedFov = cam->fieldOfView;
}

void TouchScriptNavy::OnDestroy() {
  OrvFPSTouchesHandler::onTouchBeginEvent.Remove(this, "OnTouchDown");
  OrvFPSTouchesHandler::onTouchMovEvent.Remove(this, "OnTouchMoved");
  OrvFPSTouchesHandler::onTouchEndEvent.Remove(this, "OnTouchUp");
}

float TouchScriptNavy::CurrentDivisor() const {
  const engine::FpsPlayer* p = player.get();
  if (!p || !p->sightRaised) return UnZoomedTouchDrag;
  if (GameSettings::ScopeLookScaled())
    if (const auto* cam = gameObject().GetComponent<engine::Camera>(); cam)
      return UnZoomedTouchDrag * SliderController::Magnification(unzoomedFov, cam->fieldOfView);
  return ZoomedTouchDrag;
}

void TouchScriptNavy::OnTouchDown(engine::Vec2 position) {
  onTouchBeginEvent.Raise(position);
  sx = position.x;
  sy = position.y;
}

void TouchScriptNavy::OnTouchMoved(engine::Vec2 position) {
  sx = position.x - sx;
  sy = position.y - sy;
  onTouchMovEvent.Raise(position);
  const float d = CurrentDivisor();
  if (SmoothMouseLook* look = smoothMouseLook.get()) {
    // The player's aim settings: 1 and upright are the written rate.
    const float k = GameSettings::LookSensitivity();
    const float up = GameSettings::InvertLook() ? -1.0f : 1.0f;
    look->rotationX += sx / d * k;
    look->rotationY -= sy / d * k * up;
  }
  sx = position.x;
  sy = position.y;
}

void TouchScriptNavy::OnTouchUp(engine::Vec2 position) { onTouchEndEvent.Raise(position); }

void TouchScriptNavy::updateTouchDragWithSlider(float sliderValue) {
  ZoomedTouchDrag = UnZoomedTouchDrag + (defaultZoomedTouchDrag - UnZoomedTouchDrag) * sliderValue;
}

void TouchScriptNavy::Update() {
  // The look stick stands in for a finger moving gamepadLookSpeed pixels a second, so it
  // slows with the zoom exactly as a drag does. Scaled time: a paused hunt takes no aim.
  const engine::FpsPlayer* p = player.get();
  const InputControl* input = p ? p->gameObject().GetComponent<InputControl>() : nullptr;
  SmoothMouseLook* look = smoothMouseLook.get();
  if (!input || !look) return;
  // The hunter never walks off the stand, so the arrow keys and WASD aim as the stick would
  // (held up is the stick pushed up, which reads negative): a keyboard alone can play.
  const engine::Vec2 keys{input->moveXButton, -input->moveYButton};
  const engine::Vec2 stick = glm::clamp(input->lookStick() + keys, -1.0f, 1.0f);
  if (stick.x == 0 && stick.y == 0) return;
  const float pixels = gamepadLookSpeed * GameSettings::StickSpeed() * engine::Time::deltaTime();
  const float d = CurrentDivisor();
  const float up = GameSettings::InvertLook() ? -1.0f : 1.0f;
  look->rotationX += stick.x * pixels / d;
  look->rotationY -= stick.y * pixels / d * up;
}
