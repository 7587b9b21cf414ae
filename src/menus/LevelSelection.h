#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "state/LevelSelectionTable.h"

namespace engine {
class AudioClip;
class AudioSource;
class TextMesh;
}  // namespace engine
class SceneSwitcher;

// "n0": digit groups of three, no decimals (1,250).
std::string FormatN0(int value);

// The level selection panel: the missions on a scrolling strip, open or locked, the next one
// highlighted, the selected mission's objective and reward, play, and the rate prompt. The
// mission table's arrays are class-wide members of this class.
class LevelSelection : public engine::Component, public LevelSelectionTable {
 public:
  static constexpr int kRatePromptAt = 5;

  int totalLevels = kMissionCount;
  int unlockedLevels = 1;
  int nextUnlockedLevel = 1;
  engine::Ref<engine::GameObject> selectedLevel;
  std::vector<engine::Ref<engine::GameObject>> starsList;
  bool isNotUnlockedDialog = false;
  int totalCash = 0;
  engine::Ref<SceneSwitcher> sceneSwitcher;

  engine::Ref<engine::TextMesh> text_msg;
  engine::Ref<engine::TextMesh> text_Reward;
  engine::Ref<engine::TextMesh> text_total_cash;
  engine::Ref<engine::TextMesh> text_total_rank;
  engine::Ref<engine::GameObject> notEnoughCoinsDialog;
  engine::Ref<engine::GameObject> rateDialog;
  engine::Ref<engine::GameObject> objectToBeScrolled;
  engine::Ref<engine::GameObject> levels;
  engine::Ref<engine::AudioSource> audio_button;
  std::shared_ptr<engine::AudioClip> sound_buttonClick;

  // Where the strip sits for a number of unlocked missions (1 to kMissionCount).
  static float StripX(int unlocked);

  void onLevelClickedEventListener(engine::GameObject* starLevel);
  void playButton_OnClickListener(engine::GameObject* sender);
  void BackButton_OnClickListener(engine::GameObject* sender);
  void OkButton_OnClick(engine::GameObject* sender);
  void yesButton_OnClickListener(engine::GameObject* sender);
  void noButton_OnClickListener(engine::GameObject* sender);
  void neverButton_OnClickListener(engine::GameObject* sender);
  void showNextLevelNow(engine::GameObject* nextLevel);
  void PlayButtonSound();

  void OnEnable() override;
  void Start() override;

 private:
  void MarkSelected(engine::GameObject& button);
  void ShowMission(int n);
};
