/*
 * Fills the results panels for a won or lost hunt. The caller hands over the numbers and the
 * objective through the setters; SetRewardValue and SetTotalPoints only store their value, so they
 * must come before Show, which reads it. After a win Show starts GivenRewardsShow, which restarts
 * itself step by step and then hands on to TotalPointsShow. Both counts watch TimerDelay, which
 * TimerDelayFunction raises after 1.5 seconds to cut a long count short, and share counter, which
 * paces the coin sound.
 */
#include "hunt/GameOverDialog.h"

#include <charconv>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

using engine::GameObject;

namespace {
// Complete, Fail and CoinSound are not listed: FindSounds fills them by object name instead.
const bool registered = engine::Register<GameOverDialog>("GameOverDialog", [](engine::TypeBuilder<GameOverDialog>& t) {
  t.Field("FailStuff", &GameOverDialog::FailStuff);
  t.Field("CompleteStuff", &GameOverDialog::CompleteStuff);
  t.Field("text_Headings", &GameOverDialog::text_Headings);
  t.Field("text_headshot_value_complete", &GameOverDialog::text_headshot_value_complete);
  t.Field("text_headshot_value_fail", &GameOverDialog::text_headshot_value_fail);
  t.Field("text_reward_value_complete", &GameOverDialog::text_reward_value_complete);
  t.Field("text_reward_value_fail", &GameOverDialog::text_reward_value_fail);
  t.Field("text_target_objective_complete", &GameOverDialog::text_target_objective_complete);
  t.Field("text_target_objective_fail", &GameOverDialog::text_target_objective_fail);
  t.Field("text_total_points_value", &GameOverDialog::text_total_points_value);
  t.Op("Show", &GameOverDialog::Show);
  t.Op("Hide", &GameOverDialog::Hide);
  t.Op("SetTargetObjectiveText", &GameOverDialog::SetTargetObjectiveText);
  t.Op("SetHeadshotText", &GameOverDialog::SetHeadshotText);
  t.Op("SetRewardValue", &GameOverDialog::SetRewardValue);
  t.Op("SetTotalPoints", &GameOverDialog::SetTotalPoints);
});

// Skips an empty reference, so a widget the scene does not supply costs only its own text.
void Put(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t) t->text = s;
}
void Play(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Play();
}
}  // namespace

void GameOverDialog::FindSounds() {
  if (soundsFound_) return;
  // Set before the lookups, so a source that is not found stays null and is not searched for
  // again.
  soundsFound_ = true;
  auto source = [](const char* name) -> engine::AudioSource* {
    GameObject* g = engine::SceneManager::activeScene().Find(name, true);
    return g ? g->GetComponent<engine::AudioSource>() : nullptr;
  };
  Complete = source("CompleteSound");
  Fail = source("FailSound");
  CoinSound = source("CoinSound");
}

void GameOverDialog::Start() { FindSounds(); }

void GameOverDialog::Show(bool success) {
  // The dialog may be shown before its own Start ran (it starts hidden).
  FindSounds();
  gameObject().SetActive(true);
  if (success) {
    if (CompleteStuff) CompleteStuff->SetActive(true);
    Play(Complete);
    // The whole reward is passed as the amount still to count, so the first counting step shows 0.
    StartRoutine(GivenRewardsShow(GivenRewards));
    TimerDelay = false;
    Put(text_Headings, "LEVEL COMPLETE");
    StartRoutine(TimerDelayFunction());
  } else {
    if (FailStuff) FailStuff->SetActive(true);
    Play(Fail);
    Put(text_Headings, "LEVEL FAIL");
    Put(text_total_points_value, std::to_string(TotalScore));
  }
}

void GameOverDialog::Hide() { gameObject().SetActive(false); }

void GameOverDialog::SetTargetObjectiveText(const std::string& text) {
  Put(text_target_objective_complete, text);
  Put(text_target_objective_fail, text);
}

void GameOverDialog::SetHeadshotText(int count) {
  Put(text_headshot_value_complete, std::to_string(count));
  Put(text_headshot_value_fail, std::to_string(count));
}

namespace {
// A whole decimal number, or nothing: a bound control passing other text is logged, not fatal.
std::optional<int> Decimal(const std::string& text) {
  int v = 0;
  // from_chars accepts a minus sign but no leading space or plus, and reports a number that does
  // not fit an int through ec.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check rejects trailing text: "12a" parses as 12 but stops before the "a", so nothing
  // is returned.
  if (ec != std::errc() || end != text.data() + text.size()) {
    engine::Log::Write("GameOverDialog: \"", text, "\" is not a whole number; value kept");
    return std::nullopt;
  }
  return v;
}
}  // namespace

void GameOverDialog::SetRewardValue(const std::string& text) {
  if (auto v = Decimal(text)) GivenRewards = *v;
}
void GameOverDialog::SetTotalPoints(const std::string& text) {
  if (auto v = Decimal(text)) TotalScore = *v;
}

void GameOverDialog::SetRewardWidgets(int value) {
  Put(text_reward_value_complete, std::to_string(value));
  Put(text_reward_value_fail, std::to_string(value));
}

engine::Routine GameOverDialog::TimerDelayFunction() {
  co_await engine::WaitForSeconds{1.5f};
  TimerDelay = true;
}

// Each instance makes one step and starts the next one, so a step shows per frame.
engine::Routine GameOverDialog::GivenRewardsShow(int r) {
  // r is the amount still to count. The count ends once r is below -1 or the timer has fired, and
  // the exact reward is then written, since steps of 15 need not land on it: 40 shows 0, 15 and
  // 30, then r is -5 and 40 is written.
  if (TimerDelay || r < -1) {
    SetRewardWidgets(GivenRewards);
    co_await engine::WaitForSeconds{1};
    // With counter back at 0 the total's first step plays a coin. TimerDelay must be lowered
    // before TotalPointsShow tests it, or the total would jump straight to its final figure.
    counter = 0;
    TimerDelay = false;
    StartRoutine(TotalPointsShow(TotalScore));
    StartRoutine(TimerDelayFunction());
    co_return;
  }
  // Far shorter than a frame: the wait is there to hand control back between steps.
  co_await engine::WaitForSeconds{0.01f * engine::Time::deltaTime()};
  if (counter % 2 == 0) Play(CoinSound);
  ++counter;
  SetRewardWidgets(GivenRewards - r);
  StartRoutine(GivenRewardsShow(r - 15));
}

engine::Routine GameOverDialog::TotalPointsShow(int r) {
  // Same scheme as the reward, in steps of 30: a total of 100 shows 0, 30, 60 and 90, then r is
  // -20 and 100 is written.
  if (TimerDelay || r < -1) {
    Put(text_total_points_value, std::to_string(TotalScore));
    co_await engine::WaitForSeconds{0.1f};
    co_return;
  }
  co_await engine::WaitForSeconds{0.01f * engine::Time::deltaTime()};
  if (counter % 2 == 0) Play(CoinSound);
  ++counter;
  Put(text_total_points_value, std::to_string(TotalScore - r));
  StartRoutine(TotalPointsShow(r - 30));
}
