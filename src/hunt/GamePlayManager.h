#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class WeaponSet;
}  // namespace engine
class GamePlayUIManager;
class InputControl;

// Forwards the on-screen buttons to the input record, the rifle's bullet count to the magazine
// counter, and the pause event to the time scale.
class GamePlayManager : public engine::Component {
 public:
  engine::Ref<GamePlayUIManager> _gamePlayUIManager;
  engine::Ref<engine::WeaponSet> playerWeapons;
  engine::Ref<InputControl> inputControlHandler;

  void OnEnable() override;
  void OnDisable() override;
  void GamePlayUIManager_OnButtonDown(engine::GameObject* obj);
  void GamePlayUIManager_OnButtonUp(engine::GameObject* obj);
  void GamePlayUIManager_OnPauseBtnEvent();
  void onWeaponBulletsUpdate(int totalBullets, int bulletsLeft);
  void onWeaponFireOneShot() {}
  void SetGunAndItsSpecs();
};
