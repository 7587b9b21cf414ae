#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

// The results dialog: "LEVEL COMPLETE" with the reward and the total counting up, or
// "LEVEL FAIL" with the total at once. It only displays; the hunt controller pays and decides.
class GameOverDialog : public engine::Component {
 public:
  engine::Ref<engine::GameObject> FailStuff;
  engine::Ref<engine::GameObject> CompleteStuff;
  engine::Ref<engine::AudioSource> Complete;
  engine::Ref<engine::AudioSource> Fail;
  engine::Ref<engine::AudioSource> CoinSound;
  engine::Ref<engine::Text> text_Headings;
  engine::Ref<engine::Text> text_headshot_value_complete;
  engine::Ref<engine::Text> text_headshot_value_fail;
  engine::Ref<engine::Text> text_reward_value_complete;
  engine::Ref<engine::Text> text_reward_value_fail;
  engine::Ref<engine::Text> text_target_objective_complete;
  engine::Ref<engine::Text> text_target_objective_fail;
  engine::Ref<engine::Text> text_total_points_value;
  int headshots = 0;
  int TotalScore = 0;
  int GivenRewards = 0;
  int counter = 0;
  bool TimerDelay = false;

  void Start() override;
  void Show(bool success);
  void Hide();
  void SetTargetObjectiveText(const std::string& text);
  void SetHeadshotText(int count);
  void SetRewardValue(const std::string& text);
  void SetTotalPoints(const std::string& text);
  int GetHeadshots() const { return headshots; }
  engine::Routine TotalPointsShow(int remaining);
  engine::Routine GivenRewardsShow(int remaining);
  engine::Routine TimerDelayFunction();

 private:
  // Finds the dialog's sound sources: "CompleteSound", "FailSound", "CoinSound".
  void FindSounds();
  void SetRewardWidgets(int value);
  bool soundsFound_ = false;
};
