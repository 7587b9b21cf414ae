/*
 * Moves the player between the menu panels and keeps the cash and rank labels current. Start loads
 * the saved figures into GameConstants, hides the panels and opens one of them according to
 * GameConstants::Action. After that, each Load method is handed the panel being left, hides it and
 * shows its own target, if it has one; the background sound plays again on the main menu and stops
 * for the other two panels.
 */
#include "menus/SceneSwitcher.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/io/Store.h"
#include "engine/render/TextMesh.h"
#include "menus/WeaponSelectionScript.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"

namespace {
// Runs during static initialisation. The strings are independent of the C++ names, so renaming a
// member does not change the name it is registered under.
const bool registered =
    engine::Register<SceneSwitcher>("SceneSwitcher", [](engine::TypeBuilder<SceneSwitcher>& t) {
      t.Field("MainMenuScene", &SceneSwitcher::MainMenuScene);
      t.Field("LevelSelectionScene", &SceneSwitcher::LevelSelectionScene);
      t.Field("WeaponSelectionScene", &SceneSwitcher::WeaponSelectionScene);
      t.Field("PrivacyPolicyButton", &SceneSwitcher::PrivacyPolicyButton);
      t.Field("LoadingBackground", &SceneSwitcher::LoadingBackground);
      t.Field("text_cash", &SceneSwitcher::text_cash);
      t.Field("text_rank", &SceneSwitcher::text_rank);
      t.Field("environmentSoundSource", &SceneSwitcher::environmentSoundSource);
      t.Op("ShowLoading", &SceneSwitcher::ShowLoading);
      t.Op("LoadMainMenuScene", &SceneSwitcher::LoadMainMenuScene);
      t.Op("LoadLevelSelectionScene", &SceneSwitcher::LoadLevelSelectionScene);
      t.Op("LoadWeaponSelectionScene", &SceneSwitcher::LoadWeaponSelectionScene);
      t.Op("LoadGamePlayScene", &SceneSwitcher::LoadGamePlayScene);
      t.Op("onChangeScreen", &SceneSwitcher::onChangeScreen);
    });

void SetText(const engine::Ref<engine::TextMesh>& t, int value) {
  if (t) t->text = std::to_string(value);
}
void Hide(engine::GameObject* g) {
  if (g) g->SetActive(false);
}
}  // namespace

void SceneSwitcher::Start() {
  using engine::Prefs;
  GameConstants::totalCash = Prefs::GetInt(PrefKeys::totalcash, 0);
  GameConstants::rank = Prefs::GetInt(PrefKeys::rank, 0);
  // Takes up the saved rifle here, so a mission can be started without the store being opened
  // first.
  WeaponSelectionScript::ApplyStoredChoice();
  SetText(text_cash, GameConstants::totalCash);
  SetText(text_rank, Prefs::GetInt(PrefKeys::unlockedlevels, PrefKeys::unlockedlevelsDefault));
  // Everything is hidden before one panel is chosen, so the visibility saved in the scene does not
  // matter.
  SetShown(LoadingBackground, false);
  SetShown(MainMenuScene, false);
  SetShown(LevelSelectionScene, false);
  SetShown(WeaponSelectionScene, false);
  // With Action 1, a cash of 700 opens the store and 699 the level selection; another Action value
  // opens the main menu.
  if (GameConstants::Action == 1 && GameConstants::totalCash >= kStoreCashThreshold) {
    SetShown(WeaponSelectionScene, true);
  } else if (GameConstants::Action == 1) {
    GameConstants::isLevelSelectionScreenFirst = true;
    SetShown(LevelSelectionScene, true);
    SetShown(PrivacyPolicyButton, false);
    if (environmentSoundSource) environmentSoundSource->Stop();
  } else {
    SetShown(MainMenuScene, true);
  }
  // The request is used up, so the next start of this scene opens the main menu unless Action is
  // set again.
  GameConstants::Action = 0;
}

void SceneSwitcher::ShowLoading(bool s) {
  SetShown(LoadingBackground, s);
}

void SceneSwitcher::onChangeScreen() {
  SetText(text_cash, GameConstants::totalCash);
  SetText(text_rank,
          engine::Prefs::GetInt(PrefKeys::unlockedlevels, PrefKeys::unlockedlevelsDefault));
}

// The labels are refreshed first because the store may have spent cash. The volume is read again
// on each visit, so a changed music setting is heard from here on. A null currentScene hides
// nothing.
void SceneSwitcher::LoadMainMenuScene(engine::GameObject* currentScene) {
  onChangeScreen();
  Hide(currentScene);
  SetShown(PrivacyPolicyButton, true);
  SetShown(MainMenuScene, true);
  if (environmentSoundSource) {
    environmentSoundSource->volume = PrefKeys::MusicVolume();
    environmentSoundSource->Play();
  }
}

void SceneSwitcher::LoadLevelSelectionScene(engine::GameObject* currentScene) {
  Hide(currentScene);
  SetShown(PrivacyPolicyButton, false);
  SetShown(LevelSelectionScene, true);
  if (environmentSoundSource) environmentSoundSource->Stop();
}

void SceneSwitcher::LoadWeaponSelectionScene(engine::GameObject* currentScene) {
  Hide(currentScene);
  SetShown(PrivacyPolicyButton, false);
  SetShown(WeaponSelectionScene, true);
  if (environmentSoundSource) environmentSoundSource->Stop();
}

// Only clears the panel away; it neither shows another one nor loads a scene.
void SceneSwitcher::LoadGamePlayScene(engine::GameObject* currentScene) {
  Hide(currentScene);
}
