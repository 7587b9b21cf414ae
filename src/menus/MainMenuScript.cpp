/*
 * Awake sets the time scale and music volumes and shows the buttons; Start then seeds the
 * preferences, finds the scene switcher and puts the saved cash into GameConstants, where the
 * level selection panel reads it. The button handlers either go through sceneSwitcher or turn
 * panels on and off themselves. mainMenuButtonsData does double duty: hiding it for a dialog also
 * makes Update ignore the back key. The mission slots take their open or locked state from the
 * preferences and share selectedMission, which lets a new choice clear the old highlight.
 */
#include "menus/MainMenuScript.h"

#include <string>

#include "ads/AdsUtility.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Store.h"
#include "engine/render/TextMesh.h"
#include "engine/services/MoviePlayer.h"
#include "menus/SceneSwitcher.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"
#include "ui/ClickSound.h"
#include "ui/DialogButton.h"

namespace {
const bool registered =
    engine::Register<MainMenuScript>("MainMenuScript", [](engine::TypeBuilder<MainMenuScript>& t) {
      t.Field("mainMenuData", &MainMenuScript::mainMenuData);
      t.Field("scoreHUDData", &MainMenuScript::scoreHUDData);
      t.Field("mainMenuButtonsData", &MainMenuScript::mainMenuButtonsData);
      t.Field("settingsData", &MainMenuScript::settingsData);
      t.Field("aboutUsData", &MainMenuScript::aboutUsData);
      t.Field("exit_dialoge", &MainMenuScript::exit_dialoge);
      t.Field("Level_selection", &MainMenuScript::Level_selection);
      t.Field("Gun_selection", &MainMenuScript::Gun_selection);
      t.Field("lockedMissionDialog", &MainMenuScript::lockedMissionDialog);
      t.Field("selectedMission", &MainMenuScript::selectedMission);
      t.Field("text_cash", &MainMenuScript::text_cash);
      t.Field("gamePlaySoundSource", &MainMenuScript::gamePlaySoundSource);
      t.Field("environmentSoundSource", &MainMenuScript::environmentSoundSource);
      t.Field("audio_button", &MainMenuScript::audio_button);
      t.Field("index", &MainMenuScript::index);
      t.Op("playButton_OnClickListener", &MainMenuScript::playButton_OnClickListener);
      t.Op("storeButton_OnClickListener", &MainMenuScript::storeButton_OnClickListener);
      t.Op("SettingsButton_OnClickListener", &MainMenuScript::SettingsButton_OnClickListener);
      t.Op("aboutUsButton_OnClickListener", &MainMenuScript::aboutUsButton_OnClickListener);
      t.Op("Open_levelselection", &MainMenuScript::Open_levelselection);
      t.Op("Open_Gun_selection", &MainMenuScript::Open_Gun_selection);
      t.Op("Exit_game", &MainMenuScript::Exit_game);
      t.Op("EnableButtons", &MainMenuScript::EnableButtons);
      t.Op("missionSelectionButton_OnClickListener",
           &MainMenuScript::missionSelectionButton_OnClickListener);
      t.Op("lockedMissionOkButton_OnClickListener",
           &MainMenuScript::lockedMissionOkButton_OnClickListener);
      t.Op("GameCenterButton_OnClickListener", &MainMenuScript::GameCenterButton_OnClickListener);
      t.Op("AchievementButton_OnClickListener", &MainMenuScript::AchievementButton_OnClickListener);
      t.Op("onSignInSucceededEventListener", &MainMenuScript::onSignInSucceededEventListener);
      t.Op("PlayButtonSound", &MainMenuScript::PlayButtonSound);
    });

void SetVolume(const engine::Ref<engine::AudioSource>& s, float v) {
  if (s) s->volume = v;
}
}  // namespace

void MainMenuScript::Awake() {
  // Time scale outlives a scene change unless something sets it, so a menu entered from a paused
  // or slowed mission is put back to normal speed here.
  engine::Time::SetTimeScale(1);
  if (GameConstants::isFirstTime) {
    // Once per process; a missing or broken movie file is one log line and the menu shows.
    engine::MoviePlayer::PlayFullScreen(kMovie);
    GameConstants::isFirstTime = false;
  }
  SetVolume(gamePlaySoundSource, PrefKeys::MusicVolume());
  SetVolume(environmentSoundSource, PrefKeys::MusicVolume());
  SetShown(mainMenuButtonsData, true);
}

void MainMenuScript::Start() {
  using engine::Prefs;
  // Only an empty choice is filled in, so a rifle picked earlier survives a return to the menu.
  if (Prefs::GetString(PrefKeys::SelectedGun).empty())
    Prefs::SetString(PrefKeys::SelectedGun, "Rifle");
  // Without this object the pointer stays unset, and the play and store buttons then do no more
  // than click.
  if (engine::GameObject* g = engine::GameObject::Find("SceneSwitcher"))
    sceneSwitcher = g->GetComponent<SceneSwitcher>();
  // These three are written again at each Start, so they read 1 whatever was stored before.
  Prefs::SetInt(PrefKeys::missionButton(1, 1), 1);
  Prefs::SetInt(PrefKeys::missionButton(2, 1), 1);
  Prefs::SetInt(PrefKeys::missionButton(3, 1), 1);
  Prefs::SetString(PrefKeys::selectedLevel, "Level1");
  // This replaces any dialog the scene data put in the field, and leaves it empty when the scene
  // has no object of that name.
  lockedMissionDialog = engine::SceneManager::activeScene().Find("LockedMissionDialog", true);
  sound_buttonClick = engine::AudioClip::Load(kButtonClickSound);
  Prefs::Save();
  SetVolume(audio_button, PrefKeys::SoundVolume());
  // No saved total counts as 0. The in-memory copy is refreshed from the preferences here, so an
  // unsaved change to it would be lost on entering the menu.
  GameConstants::totalCash = Prefs::GetInt(PrefKeys::totalcash, 0);
  if (text_cash) text_cash->text = std::to_string(GameConstants::totalCash);
}

void MainMenuScript::Update() {
  // The back key opens the exit dialog over whichever panel is up, but waits while the settings
  // or about dialog is open: those are drawn over the world-space menu, so the exit dialog would
  // open unseen beneath them and take the clicks.
  if (mainMenuButtonsData && !mainMenuButtonsData->activeSelf()) return;
  // The guard swallows repeated releases: after one at 0 s, another at 1.5 s does nothing, and one
  // at 2.1 s is taken again.
  if (engine::Input::GetKeyUp(engine::Key::Escape) && !once) {
    once = true;
    AdsUtility::showExitAd();
    SetShown(exit_dialoge, true);
    StartRoutine(EnableOnce());
  }
}

// Update starts this only while once is false and sets it first, so no two waits overlap and an
// older one can't cut a newer guard short.
engine::Routine MainMenuScript::EnableOnce() {
  co_await engine::WaitForSeconds{kBackKeyGuardSeconds};
  once = false;
}

void MainMenuScript::PlayButtonSound() {
  PlayClick(audio_button, sound_buttonClick);
}

void MainMenuScript::playButton_OnClickListener(engine::GameObject*) {
  if (sceneSwitcher) sceneSwitcher->LoadLevelSelectionScene(sceneSwitcher->GetMainMenuScene());
  PlayButtonSound();
}

void MainMenuScript::storeButton_OnClickListener(engine::GameObject*) {
  if (sceneSwitcher) sceneSwitcher->LoadWeaponSelectionScene(sceneSwitcher->GetMainMenuScene());
  PlayButtonSound();
}

// Hiding the buttons has a second effect: Update returns early while they are inactive, so
// whatever closes the dialog has to show them again for the back key to work.
void MainMenuScript::OpenDialog(const engine::Ref<engine::GameObject>& dialog) {
  PlayButtonSound();
  SetShown(dialog, true);
  SetShown(scoreHUDData, false);
  SetShown(mainMenuButtonsData, false);
}

void MainMenuScript::SettingsButton_OnClickListener(engine::GameObject*) {
  OpenDialog(settingsData);
}
void MainMenuScript::aboutUsButton_OnClickListener(engine::GameObject*) {
  OpenDialog(aboutUsData);
}

// Unlike the play button, this swaps the two panels directly and doesn't involve sceneSwitcher.
void MainMenuScript::Open_levelselection() {
  PlayButtonSound();
  SetShown(mainMenuData, false);
  SetShown(Level_selection, true);
}

void MainMenuScript::Open_Gun_selection() {
  PlayButtonSound();
  SetShown(mainMenuData, false);
  SetShown(Gun_selection, true);
}

void MainMenuScript::Exit_game() {
  PlayButtonSound();
  engine::Quit();
}

// The three buttons are looked up by name at each call, and a name the scene lacks, or one without
// a DialogButton, is passed over. The exit ad is asked for whether val is true or false.
void MainMenuScript::EnableButtons(bool val) {
  PlayButtonSound();
  for (const char* name : {"PlayButton", "MoreButton", "StoreButton"})
    if (engine::GameObject* g = engine::SceneManager::activeScene().Find(name, true))
      if (auto* b = g->GetComponent<DialogButton>()) b->SetActive(val);
  AdsUtility::showExitAd();
}

// This reaches the tagged buttons of the whole scene, not just the mission slots, and switches the
// DialogButton component, not the object, so tagged objects without one are unaffected.
void MainMenuScript::SetTaggedButtonsActive(bool active) {
  for (engine::GameObject* g : engine::SceneManager::activeScene().FindAllWithTag("Button", true))
    if (auto* b = g->GetComponent<DialogButton>()) b->SetActive(active);
}

void MainMenuScript::missionSelectionButton_OnClickListener(engine::GameObject* sender) {
  PlayButtonSound();
  auto* button = sender ? sender->GetComponent<DialogButton>() : nullptr;
  if (!button) return;
  // The key joins the menu's index and the slot's number: index 2 and Tagging 3 give "l2m3". Only
  // a stored 1 opens the slot; a key never written reads 0 and counts as locked.
  const std::string key = "l" + std::to_string(index) + "m" + std::to_string(button->Tagging);
  if (engine::Prefs::GetInt(key, 0) == 1) {
    GameConstants::levelNo = index;
    // The old choice goes back to normal before the new one is highlighted. In the other order,
    // clicking the slot already chosen would end with its highlight gone.
    if (selectedMission)
      if (auto* previous = selectedMission->GetComponent<DialogButton>()) previous->Normal();
    button->Selected();
    selectedMission = sender;
  } else {
    // A locked slot leaves selectedMission and levelNo alone, so the earlier choice still stands
    // once the dialog closes.
    button->Normal();
    SetShown(lockedMissionDialog, true);
    SetTaggedButtonsActive(false);
  }
}

void MainMenuScript::lockedMissionOkButton_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
  SetShown(lockedMissionDialog, false);
  // All tagged buttons come back on, including any that were off before the dialog opened, since
  // their earlier state isn't remembered.
  SetTaggedButtonsActive(true);
}

void MainMenuScript::GameCenterButton_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
}
void MainMenuScript::AchievementButton_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
}
void MainMenuScript::onSignInSucceededEventListener() {
  PlayButtonSound();
}
