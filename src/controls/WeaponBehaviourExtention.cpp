/*
 * Applies the zoom slider's value to the weapon's field of view, the look rate, the input record
 * and what is shown on screen. Start caches the weapon and player and derives the zoom range that
 * the slider handler then interpolates over. The reload handler swaps the scope overlay for the
 * rifle and uses the input record's zooming_now to decide whether to swap back.
 */
#include "controls/WeaponBehaviourExtention.h"

#include "controls/InputControl.h"
#include "controls/SliderController.h"
#include "controls/TouchScriptNavy.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/fps/FpsPlayer.h"
#include "engine/fps/Weapon.h"
#include "engine/render/Camera.h"

namespace {
const bool registered = engine::Register<WeaponBehaviourExtention>(
    "WeaponBehaviourExtention", [](engine::TypeBuilder<WeaponBehaviourExtention>& t) {
      t.Field("zoomFOVUPGArr", &WeaponBehaviourExtention::zoomFOVUPGArr);
      t.Field("zoomScopeImage", &WeaponBehaviourExtention::zoomScopeImage);
      t.Field("pauseButton", &WeaponBehaviourExtention::pauseButton);
      t.Field("touchScriptNavy", &WeaponBehaviourExtention::touchScriptNavy);
      t.Op("SliderController_onSliderValueChange",
           &WeaponBehaviourExtention::SliderController_onSliderValueChange);
      t.Op("Weapon_OnReload", &WeaponBehaviourExtention::Weapon_OnReload);
    });

// The iron sights' default view when the rifle has none of its own.
constexpr float kFallbackFov = 60;
}  // namespace

void WeaponBehaviourExtention::Start() {
  SliderController::onSliderValueChange.Add(
      this, "SliderController_onSliderValueChange",
      [this](float v) { SliderController_onSliderValueChange(v); });
  // The player is reached through the weapon, so the order matters. A missing link leaves null,
  // and the handlers test for that.
  weapon = gameObject().GetComponent<engine::Weapon>();
  playerObject = weapon ? weapon->player.get() : nullptr;
  playerComponent = playerObject ? playerObject->GetComponent<engine::FpsPlayer>() : nullptr;

  const engine::IronSights* sights = gameObject().GetComponent<engine::IronSights>();
  // The first step of zoom already narrows the view by 15 degrees, so the scope feels like one.
  defaultZoom = (sights ? sights->defaultFov : kFallbackFov) - 15;
  if (weapon) weapon->zoomFov = defaultZoom;
  // With a default view of 60 and a first entry of 10, defaultZoom is 45 and zoomDiff 35; the
  // slider at 0.5 then gives 27.5 and at 1 gives 10. An empty list makes the difference 0, so the
  // view stays at defaultZoom for any slider value.
  zoomDiff = zoomFOVUPGArr.empty() ? 0 : defaultZoom - zoomFOVUPGArr[0];
}

// The slider subscription is tied to Start and OnDestroy, unlike the reload one, which follows
// enable and disable.
void WeaponBehaviourExtention::OnDestroy() {
  SliderController::onSliderValueChange.Remove(this, "SliderController_onSliderValueChange");
}

void WeaponBehaviourExtention::OnEnable() {
  engine::Weapon::OnReload.Add(this, "Weapon_OnReload", [this](bool b) { Weapon_OnReload(b); });
}

void WeaponBehaviourExtention::OnDisable() { engine::Weapon::OnReload.Remove(this, "Weapon_OnReload"); }

void WeaponBehaviourExtention::ShowWeaponCamera(bool show) {
  const engine::IronSights* sights = gameObject().GetComponent<engine::IronSights>();
  if (engine::Camera* cam = sights ? sights->weaponCamera.get() : nullptr) cam->SetEnabled(show);
}

void WeaponBehaviourExtention::SliderController_onSliderValueChange(float sliderValue) {
  InputControl* input = playerObject ? playerObject->GetComponent<InputControl>() : nullptr;
  if (sliderValue > 0) {
    if (input) input->zooming_now = true;
    if (weapon) weapon->zoomFov = defaultZoom - zoomDiff * sliderValue;
    if (TouchScriptNavy* look = touchScriptNavy.get()) look->updateTouchDragWithSlider(sliderValue);
    // The rifle is hidden just when there is an overlay to replace it; without one, the rifle and
    // the pause button stay as they are.
    if (engine::GameObject* scope = zoomScopeImage.get()) {
      scope->SetActive(true);
      if (engine::GameObject* pause = pauseButton.get()) pause->SetActive(false);
      ShowWeaponCamera(false);
    }
  } else {
    // Lowering the sight leaves zoomFov and the look rate at their last values, which the next
    // positive slider value overwrites.
    if (input) input->zooming_now = false;
    if (engine::GameObject* scope = zoomScopeImage.get()) {
      scope->SetActive(false);
      if (engine::GameObject* pause = pauseButton.get()) pause->SetActive(true);
      ShowWeaponCamera(true);
    }
  }
}

// True marks the start of a reload and false its end. The pause button is left alone in both
// cases.
void WeaponBehaviourExtention::Weapon_OnReload(bool startOrEnd) {
  if (startOrEnd) {
    ShowWeaponCamera(true);
    if (engine::GameObject* scope = zoomScopeImage.get()) scope->SetActive(false);
    return;
  }
  const InputControl* input = playerObject ? playerObject->GetComponent<InputControl>() : nullptr;
  // The slider may have returned to zero during the reload, so the overlay comes back according to
  // the current state, not the state at the start.
  if (input && input->zooming_now) {
    if (engine::GameObject* scope = zoomScopeImage.get()) scope->SetActive(true);
    ShowWeaponCamera(false);
  }
}
