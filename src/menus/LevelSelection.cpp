/*
 * Runs the mission selection panel on top of the saved progress. Start numbers the mission buttons
 * through their Tagging, dresses them as open or locked and selects the furthest mission unlocked;
 * clicks then move selectedLevel, and play turns the selected button's number into table rows and
 * a scene name. Tagging is therefore the link between a button and its mission, and it holds only
 * once Start has run. While the locked-mission dialog is up, isNotUnlockedDialog makes play and
 * back do nothing further than their opening effects.
 */
#include "menus/LevelSelection.h"

#include <algorithm>
#include <iterator>

#include "ads/AdsUtility.h"
#include "ads/OrvAdSdkHelper.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Store.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "menus/SceneSwitcher.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"
#include "ui/ClickSound.h"
#include "ui/DialogButton.h"

namespace {
// The constant exists so that its initialiser registers the class during static initialisation.
// Members left out here, such as unlockedLevels, starsList and sound_buttonClick, are filled by
// Start.
const bool registered =
    engine::Register<LevelSelection>("LevelSelection", [](engine::TypeBuilder<LevelSelection>& t) {
      t.Field("totalLevels", &LevelSelection::totalLevels);
      t.Field("selectedLevel", &LevelSelection::selectedLevel);
      t.Field("sceneSwitcher", &LevelSelection::sceneSwitcher);
      t.Field("text_msg", &LevelSelection::text_msg);
      t.Field("text_Reward", &LevelSelection::text_Reward);
      t.Field("text_total_cash", &LevelSelection::text_total_cash);
      t.Field("text_total_rank", &LevelSelection::text_total_rank);
      t.Field("notEnoughCoinsDialog", &LevelSelection::notEnoughCoinsDialog);
      t.Field("rateDialog", &LevelSelection::rateDialog);
      t.Field("objectToBeScrolled", &LevelSelection::objectToBeScrolled);
      t.Field("levels", &LevelSelection::levels);
      t.Field("audio_button", &LevelSelection::audio_button);
      t.Op("onLevelClickedEventListener", &LevelSelection::onLevelClickedEventListener);
      t.Op("playButton_OnClickListener", &LevelSelection::playButton_OnClickListener);
      t.Op("BackButton_OnClickListener", &LevelSelection::BackButton_OnClickListener);
      t.Op("OkButton_OnClick", &LevelSelection::OkButton_OnClick);
      t.Op("yesButton_OnClickListener", &LevelSelection::yesButton_OnClickListener);
      t.Op("noButton_OnClickListener", &LevelSelection::noButton_OnClickListener);
      t.Op("neverButton_OnClickListener", &LevelSelection::neverButton_OnClickListener);
      t.Op("showNextLevelNow", &LevelSelection::showNextLevelNow);
      t.Op("PlayButtonSound", &LevelSelection::PlayButtonSound);
    });

constexpr const char* kStarSprite = "Images/Store/star2";

void SetText(const engine::Ref<engine::TextMesh>& t, const std::string& s) {
  if (t) t->text = s;
}

engine::GameObject* Child(engine::GameObject& g, std::size_t i) {
  engine::Transform* t = g.transform().GetChild(i);
  return t ? &t->gameObject() : nullptr;
}

// On a mission button, child 0 is the selection mark, child 1 shows when the mission is open and
// child 2 when it is locked. The order of the children therefore matters; a missing child is
// skipped.
void ShowChild(engine::GameObject& g, std::size_t i, bool shown) {
  if (engine::GameObject* c = Child(g, i)) c->SetActive(shown);
}

// A button without a DialogButton gives 0, which ShowMission and the play handler clamp to mission
// 1.
int TaggingOf(const engine::GameObject& g) {
  const auto* b = g.GetComponent<DialogButton>();
  return b ? b->Tagging : 0;
}
}  // namespace

std::string FormatN0(int value) {
  // Widening before the negation keeps the lowest int from overflowing.
  const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets one
    // with six left and one with three left, giving 1,234,567. The test on i keeps 100 from
    // starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return value < 0 ? "-" + out : out;
}

float LevelSelection::StripX(int unlocked) {
  // One position per five missions, the last one holding the strip's end.
  constexpr auto& positions = MissionTableRows::kStripPositions;
  constexpr int last = static_cast<int>(std::size(positions)) - 1;
  // Subtracting 1 first keeps a whole group on one position: with five missions to a position, 5
  // gives index 0 and 6 gives index 1. Zero or less counts as 1, and the min below holds large
  // numbers at the last position.
  const int i = (std::max(unlocked, 1) - 1) / MissionTableRows::kStripMissionsPerPosition;
  return positions[std::min(i, last)];
}

void LevelSelection::PlayButtonSound() {
  PlayClick(audio_button, sound_buttonClick);
}

void LevelSelection::ShowMission(int n) {
  // A damaged selection outside the table reads the nearest mission.
  const int row = std::clamp(n, 1, kMissionCount) - 1;
  SetText(text_msg, missionObjectives[row]);
  SetText(text_Reward, std::to_string(missionPrice[row]));
}

// Refreshes the texts when the panel is shown again. Before any Start has cleared the flag, or
// while nothing is selected, filling them is left to Start. Cash comes from GameConstants here,
// whereas Start reads the saved amount.
void LevelSelection::OnEnable() {
  if (!GameConstants::isLevelSelectionScreenFirst && selectedLevel) {
    ShowMission(TaggingOf(*selectedLevel));
    totalCash = GameConstants::totalCash;
    SetText(text_total_cash, FormatN0(totalCash));
    SetText(text_total_rank, FormatN0(engine::Prefs::GetInt(PrefKeys::unlockedlevels,
                                                            PrefKeys::unlockedlevelsDefault)));
  }
  engine::Analytics::DesignEvent("Level_Selection_Screen");
}

void LevelSelection::Start() {
  using engine::Prefs;
  engine::Time::SetTimeScale(1);
  GameConstants::isLevelSelectionScreenFirst = false;
  if (audio_button) audio_button->volume = PrefKeys::SoundVolume();
  // A damaged or hand-edited save may hold 0 or less: it counts as 1 (the stored value stays).
  unlockedLevels =
      std::max(1, Prefs::GetInt(PrefKeys::unlockedlevels, PrefKeys::unlockedlevelsDefault));
  // totalLevels must be at least 1, since std::clamp is undefined when its lower bound exceeds the
  // upper one.
  nextUnlockedLevel =
      std::clamp(Prefs::GetInt(PrefKeys::nextlevel, PrefKeys::nextlevelDefault), 1, totalLevels);
  unlockedLevels = std::min(unlockedLevels, totalLevels);

  engine::Transform* list = &transform();
  // The button list is reached by child position: second child, then first, then first again.
  // Reordering the panel's hierarchy breaks this walk; a missing step leaves the list null and the
  // buttons untouched.
  for (std::size_t step : {1, 0, 0}) list = list ? list->GetChild(step) : nullptr;
  starsList.clear();
  if (list) {
    for (std::size_t i = 0; i < list->childCount(); ++i) {
      engine::GameObject& button = list->GetChild(i)->gameObject();
      const int n = static_cast<int>(i) + 1;
      auto* b = button.GetComponent<DialogButton>();
      if (b) b->Tagging = n;
      starsList.emplace_back(&button);
      // The open or locked look follows nextUnlockedLevel, while clicks are tested against
      // unlockedLevels. With a value of 3 here, buttons 1 to 3 look open and button 4 onwards is
      // disabled.
      if (n > nextUnlockedLevel) {
        if (b) b->SetDisable(true);
        ShowChild(button, 1, false);
        ShowChild(button, 2, true);
      } else {
        ShowChild(button, 1, true);
        ShowChild(button, 2, false);
      }
    }
    if (engine::Transform* next = list->GetChild(static_cast<std::size_t>(unlockedLevels - 1)))
      showNextLevelNow(&next->gameObject());
  }
  ShowMission(unlockedLevels);
  totalCash = Prefs::GetInt(PrefKeys::totalcash, 0);
  SetText(text_total_cash, FormatN0(totalCash));
  SetText(text_total_rank,
          FormatN0(Prefs::GetInt(PrefKeys::unlockedlevels, PrefKeys::unlockedlevelsDefault)));
  // This comes after the showNextLevelNow call above, which also plays the button sound; loading
  // the clip earlier would hand that call a real click as the panel opens.
  sound_buttonClick = engine::AudioClip::Load(kButtonClickSound);
  // The prompt needs the counter to be exactly kRatePromptAt and neither a rating nor a refusal
  // stored. Setting the counter back to 0 means it has to climb again before the next prompt.
  if (Prefs::GetInt(PrefKeys::rateUs, 0) == 0 && Prefs::GetInt(PrefKeys::rateUsNever, 0) == 0 &&
      Prefs::GetInt(PrefKeys::rateUsValue, 0) == kRatePromptAt) {
    Prefs::SetInt(PrefKeys::rateUsValue, 0);
    SetShown(rateDialog, true);
  }
  if (objectToBeScrolled)
    objectToBeScrolled->transform().SetLocalPosition({StripX(unlockedLevels), 0, 0});
}

// Clears the mark on all the buttons before setting one, so a single mission stays marked without
// tracking the previous one.
void LevelSelection::MarkSelected(engine::GameObject& button) {
  if (levels)
    for (engine::Transform* child : levels->transform().children())
      ShowChild(child->gameObject(), 0, false);
  ShowChild(button, 0, true);
}

void LevelSelection::showNextLevelNow(engine::GameObject* nextLevel) {
  PlayButtonSound();
  if (!nextLevel) return;
  if (auto* r = nextLevel->GetComponent<engine::SpriteRenderer>()) {
    // Works on a copy of the sprite, so whatever the texture and rectangle don't replace is
    // carried over.
    engine::Sprite star = r->sprite;
    star.texture = engine::Texture::Load(kStarSprite);
    star.rect = {0, 0, -1, -1};
    r->SetSprite(star);
  }
  engine::Tween::PunchScale(*nextLevel, {.to = engine::Vec3(1, 1, 0), .time = 1});
  selectedLevel = nextLevel;
  MarkSelected(*nextLevel);
}

void LevelSelection::onLevelClickedEventListener(engine::GameObject* starLevel) {
  PlayButtonSound();
  if (!starLevel) return;
  const int n = TaggingOf(*starLevel);
  // With three missions unlocked, button 4 gives 3 >= 3 and opens the dialog, while button 3
  // passes. A refused click leaves the earlier selection and its texts in place.
  if (n - 1 >= unlockedLevels) {
    isNotUnlockedDialog = true;
    SetShown(notEnoughCoinsDialog, true);
    return;
  }
  selectedLevel = starLevel;
  MarkSelected(*starLevel);
  ShowMission(n);
}

void LevelSelection::playButton_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
  AdsUtility::showAd(5);
  if (isNotUnlockedDialog) return;
  if (sceneSwitcher) sceneSwitcher->ShowLoading(true);
  const int n = selectedLevel ? std::clamp(TaggingOf(*selectedLevel), 1, kMissionCount) : 1;
  const int r = n - 1;
  // The mission's values go into GameConstants before the scene is loaded, because they must
  // outlast this panel. Button 7 reads row 6 and loads "Level7"; with nothing selected, mission 1
  // is played.
  GameConstants::currentObjectivePrice = missionPrice[r];
  GameConstants::currentObjectiveText = missionObjectives[r];
  GameConstants::levelNo = n;
  GameConstants::mm = timeMinutes[r];
  GameConstants::ss = timeSeconds[r];
  engine::SceneManager::LoadScene("Level" + std::to_string(n));
}

void LevelSelection::BackButton_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
  if (isNotUnlockedDialog) return;
  if (sceneSwitcher) sceneSwitcher->LoadMainMenuScene(sceneSwitcher->GetLevelSelectionScene());
}

void LevelSelection::OkButton_OnClick(engine::GameObject*) {
  PlayButtonSound();
  SetShown(notEnoughCoinsDialog, false);
  // Until this is cleared, play and back stay blocked; no other handler here resets it.
  isNotUnlockedDialog = false;
}

void LevelSelection::yesButton_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
  engine::Prefs::SetInt(PrefKeys::rateUs, 1);
  // Saved before RateApp is called, so the answer is already stored if the player leaves the game
  // from there.
  engine::Prefs::Save();
  OrvAdSdkHelper::RateApp();
  engine::Analytics::DesignEvent("Rated_from_Main_Menu");
  SetShown(rateDialog, false);
}

// Stores no answer, so the prompt can return once the counter reaches its mark again.
void LevelSelection::noButton_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
  engine::Analytics::DesignEvent("Rated_from_Main_Menu");
  SetShown(rateDialog, false);
}

void LevelSelection::neverButton_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
  // This value alone is enough to fail the test in Start, which ends the prompts for good on this
  // save.
  engine::Prefs::SetInt(PrefKeys::rateUsNever, 1);
  engine::Prefs::Save();
  SetShown(rateDialog, false);
}
