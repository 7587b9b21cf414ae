#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class FpsPlayer;
class GameObject;
class Weapon;
}  // namespace engine
class TouchScriptNavy;

// Sits on a rifle next to its Weapon: turns the zoom slider's value into the sight's field of
// view, raises the sight through the input record, swaps the rifle model for the scope
// overlay (and hides the pause button behind it), slows the touch look as the zoom grows, and
// lets the rifle be seen while it reloads.
class WeaponBehaviourExtention : public engine::Component {
 public:
  std::vector<float> zoomFOVUPGArr;  // field of view at full zoom: the first entry
  engine::Ref<engine::Weapon> weapon;
  engine::Ref<engine::GameObject> playerObject;
  engine::Ref<engine::FpsPlayer> playerComponent;
  engine::Ref<engine::GameObject> zoomScopeImage;
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<TouchScriptNavy> touchScriptNavy;
  float defaultZoom = 45;
  float zoomDiff = 0;

  void SliderController_onSliderValueChange(float sliderValue);
  void Weapon_OnReload(bool startOrEnd);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowWeaponCamera(bool show);
};
