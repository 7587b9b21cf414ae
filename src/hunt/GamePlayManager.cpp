/*
 * Connects the class-wide events of the on-screen controls and of the weapon to the objects that
 * act on them. The subscriptions last from OnEnable to OnDisable; the button and bullet handlers
 * pass their arguments straight on and do nothing while their target reference is empty.
 * SetGunAndItsSpecs stands apart: it is a registered operation that gives the weapon set the index
 * of its first weapon.
 */
#include "hunt/GamePlayManager.h"

#include "controls/InputControl.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "engine/fps/Weapon.h"
#include "hunt/GamePlayUIManager.h"
#include "state/GameConstants.h"

namespace {
const bool registered = engine::Register<GamePlayManager>("GamePlayManager", [](engine::TypeBuilder<GamePlayManager>& t) {
  t.Field("_gamePlayUIManager", &GamePlayManager::_gamePlayUIManager);
  t.Field("playerWeapons", &GamePlayManager::playerWeapons);
  t.Field("inputControlHandler", &GamePlayManager::inputControlHandler);
  t.Op("SetGunAndItsSpecs", &GamePlayManager::SetGunAndItsSpecs);
});
}  // namespace

// A subscription is keyed by this object and a name. OnDisable must pass the same name to Remove,
// so change the two together.
void GamePlayManager::OnEnable() {
  GamePlayUIManager::OnButtonDown.Add(this, "GamePlayUIManager_OnButtonDown",
                                      [this](engine::GameObject* o) { GamePlayUIManager_OnButtonDown(o); });
  GamePlayUIManager::OnButtonUp.Add(this, "GamePlayUIManager_OnButtonUp",
                                    [this](engine::GameObject* o) { GamePlayUIManager_OnButtonUp(o); });
  GamePlayUIManager::OnPauseBtnEvent.Add(this, "GamePlayUIManager_OnPauseBtnEvent",
                                         [this] { GamePlayUIManager_OnPauseBtnEvent(); });
  engine::Weapon::OnBulletsUpdate.Add(this, "onWeaponBulletsUpdate",
                                      [this](int total, int left) { onWeaponBulletsUpdate(total, left); });
  engine::Weapon::OnFireOneShot.Add(this, "onWeaponFireOneShot", [this] { onWeaponFireOneShot(); });
}

// The events are static while the handlers capture this component, so each handler added in
// OnEnable has to be taken out here.
void GamePlayManager::OnDisable() {
  GamePlayUIManager::OnButtonDown.Remove(this, "GamePlayUIManager_OnButtonDown");
  GamePlayUIManager::OnButtonUp.Remove(this, "GamePlayUIManager_OnButtonUp");
  GamePlayUIManager::OnPauseBtnEvent.Remove(this, "GamePlayUIManager_OnPauseBtnEvent");
  engine::Weapon::OnBulletsUpdate.Remove(this, "onWeaponBulletsUpdate");
  engine::Weapon::OnFireOneShot.Remove(this, "onWeaponFireOneShot");
}

void GamePlayManager::GamePlayUIManager_OnButtonDown(engine::GameObject* obj) {
  if (inputControlHandler) inputControlHandler->ButtonDown(obj);
}

void GamePlayManager::GamePlayUIManager_OnButtonUp(engine::GameObject* obj) {
  if (inputControlHandler) inputControlHandler->ButtonUp(obj);
}

// Scale 0 stops scaled time. This class does not set it back, so whoever resumes the game must.
void GamePlayManager::GamePlayUIManager_OnPauseBtnEvent() { engine::Time::SetTimeScale(0); }

void GamePlayManager::onWeaponBulletsUpdate(int totalBullets, int bulletsLeft) {
  if (_gamePlayUIManager) _gamePlayUIManager->updateRemainingBullets(totalBullets, bulletsLeft);
}

void GamePlayManager::SetGunAndItsSpecs() {
  if (playerWeapons) playerWeapons->firstWeapon = GameConstants::GetGunIndex();
}
