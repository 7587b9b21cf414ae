/*
 * Declares the menu's state in two groups: references filled from scene data through the
 * registration in the source file, and values found or loaded at run time, such as the switcher
 * and the click sound. The fields are public so that the registration can name them.
 */
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class TextMesh;
}  // namespace engine
class SceneSwitcher;

// The main menu: the first-run movie, the music volumes, the keys it seeds, its buttons, the
// mission slots with their locked dialog, and the back key that offers to quit.
class MainMenuScript : public engine::Component {
 public:
  static constexpr const char* kMovie = "OrvSplash.mp4";
  // How long further back-key releases are ignored after one is accepted.
  static constexpr float kBackKeyGuardSeconds = 2;

  engine::Ref<engine::GameObject> mainMenuData;
  engine::Ref<engine::GameObject> scoreHUDData;
  // Update reads this object's active state to decide whether the back key counts; when it is
  // unset, the key works.
  engine::Ref<engine::GameObject> mainMenuButtonsData;
  engine::Ref<engine::GameObject> settingsData;
  engine::Ref<engine::GameObject> aboutUsData;
  engine::Ref<engine::GameObject> exit_dialoge;
  engine::Ref<engine::GameObject> Level_selection;
  engine::Ref<engine::GameObject> Gun_selection;
  // Start looks this up by name, which overrides the value from the scene data.
  engine::Ref<engine::GameObject> lockedMissionDialog;
  // The slot now highlighted; null until an open one is clicked, unless the scene data sets it.
  engine::Ref<engine::GameObject> selectedMission;
  engine::Ref<engine::TextMesh> text_cash;
  engine::Ref<engine::AudioSource> gamePlaySoundSource;
  engine::Ref<engine::AudioSource> environmentSoundSource;
  engine::Ref<engine::AudioSource> audio_button;
  std::shared_ptr<engine::AudioClip> sound_buttonClick;
  // Found by Start and not registered as a field, so it is null before then.
  engine::Ref<SceneSwitcher> sceneSwitcher;
  // The number after "l" in a mission slot's preference key, and the value levelNo takes when an
  // open slot is chosen.
  int index = 1;
  // True from an accepted back key until EnableOnce clears it.
  bool once = false;

  void playButton_OnClickListener(engine::GameObject* obj);
  void storeButton_OnClickListener(engine::GameObject* sender);
  void SettingsButton_OnClickListener(engine::GameObject* sender);
  void aboutUsButton_OnClickListener(engine::GameObject* sender);
  void Open_levelselection();
  void Open_Gun_selection();
  void Exit_game();
  void EnableButtons(bool val);
  void missionSelectionButton_OnClickListener(engine::GameObject* sender);
  void lockedMissionOkButton_OnClickListener(engine::GameObject* sender);
  void GameCenterButton_OnClickListener(engine::GameObject* obj);
  void AchievementButton_OnClickListener(engine::GameObject* sender);
  void onSignInSucceededEventListener();
  void PlayButtonSound();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine EnableOnce();
  void OpenDialog(const engine::Ref<engine::GameObject>& dialog);
  static void SetTaggedButtonsActive(bool active);
};
