/*
 * Drives the menus by scripted taps, either to one mission and back or through the whole campaign.
 * BeginFrame does at most one thing a frame: it lifts the finger, waits, or sends a tap chosen
 * from the scene and panel now showing. Outside the campaign step_ remembers how far the trip has
 * come; Campaign instead works out its next tap afresh from the saved progress, the cash and the
 * rifle in hand. frames_ spaces the taps, and idle_ ends a run that has stopped getting anywhere.
 * Both kinds of run end in Finish.
 */
#include "menus/MenuAutoPlayer.h"

#include <cstdio>
#include <iostream>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Store.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/services/MoviePlayer.h"
#include "hunt/AutoPlayer.h"
#include "menus/LevelSelection.h"
#include "menus/MissionLaunch.h"
#include "menus/SceneSwitcher.h"
#include "menus/WeaponSelectionScript.h"
#include "state/GameConstants.h"
#include "state/LevelSelectionTable.h"
#include "state/PrefKeys.h"
#include "state/WeaponNames.h"
#include "ui/Button.h"

namespace {
bool Showing(const engine::GameObject* g) {
  return g && g->activeInHierarchy();
}

engine::GameObject* Find(const char* path) {
  return engine::SceneManager::HasActiveScene() ? engine::SceneManager::activeScene().FindPath(path)
                                                : nullptr;
}
}  // namespace

// The panels are tested in a fixed order, so the first one active wins if two are showing. The
// result is empty on scenes without a SceneSwitcher.
std::string MenuAutoPlayer::ShownPanel() {
  const engine::GameObject* g = engine::GameObject::Find("SceneSwitcher");
  const auto* s = g ? g->GetComponent<SceneSwitcher>() : nullptr;
  if (!s) return "";
  if (Showing(s->GetWeaponSelectionScene())) return "weapon store";
  if (Showing(s->GetLevelSelectionScene())) return "level selection";
  if (Showing(s->GetMainMenuScene())) return "main menu";
  return "";
}

// Projects the control through the camera tagged HUDCamera. Without that camera it returns false
// and leaves out unchanged, so callers must not tap then.
bool MenuAutoPlayer::ScreenPointOf(const engine::GameObject& control, engine::Vec2& out) {
  const engine::GameObject* hud = engine::GameObject::FindWithTag("HUDCamera");
  const engine::Camera* cam = hud ? hud->GetComponent<engine::Camera>() : nullptr;
  if (!cam) return false;
  const engine::Vec3 s = cam->WorldToScreenPoint(control.transform().position());
  out = {s.x, s.y};
  return true;
}

// Sends only the press. BeginFrame lifts the finger at the same point on its next run, before it
// considers anything else.
void MenuAutoPlayer::Tap(engine::Vec2 at) {
  engine::Input::Script().TouchDown(0, at);
  fingerDown_ = true;
  fingerAt_ = at;
}

void MenuAutoPlayer::Finish(const std::string& line) {
  result_ = line;
  std::cout << line << std::endl;
  // Makes later BeginFrame calls return at once, so the line is printed a single time even if
  // frames still run after the quit request.
  step_ = Step::Done;
  engine::Quit();
}

void MenuAutoPlayer::BeginFrame() {
  if (step_ == Step::Done || !engine::SceneManager::HasActiveScene()) return;
  // A finger that went down last frame lifts now: a tap is two frames, as on a screen.
  if (fingerDown_) {
    engine::Input::Script().TouchUp(0, fingerAt_);
    fingerDown_ = false;
    return;
  }
  const std::string& scene = engine::SceneManager::activeSceneName();
  if (scene != scene_) {
    scene_ = scene;
    frames_ = 0;
  }
  ++frames_;
  const AutoPlayer* hunter = engine::Runtime::Current().Get<AutoPlayer>();
  const bool hunting = hunter && hunter->hunting();
  // The idle time grows only while the Progress string stays the same. It uses unscaled time, so
  // slow motion or a pause can't hold it back, and it runs before the movie and ad check, so a
  // cover that never goes away is caught too. A hunt has its own limit because its string can stay
  // unchanged for the whole mission.
  if (std::string now = Progress(); now != state_) {
    state_ = std::move(now);
    idle_ = 0;
  } else if ((idle_ += engine::Time::unscaledDeltaTime()) > (hunting ? kHuntGiveUpSeconds : kGiveUpSeconds)) {
    Finish("menu: stuck on " + scene_ + (ShownPanel().empty() ? "" : " (" + ShownPanel() + ")"));
    return;
  }
  // Nothing to tap while a movie or an ad covers the screen (the game stands still under it),
  // and the screen gets a look first once it shows.
  if (engine::MoviePlayer::IsPlaying() ||
      engine::AdService::Instance().overlay() != engine::AdService::Overlay::None) {
    frames_ = 0;
    return;
  }
  if (frames_ < kSettleFrames) return;
  // rfind with position 0 is a prefix test, so "Level7" matches.
  if (scene.rfind("Level", 0) == 0 || scene == MissionLaunch::kOutpostScene) {
    step_ = Step::Playing;  // the hunt's own player has the controls
    return;
  }
  if (scene == "Loading" && step_ == Step::ToMenu) {
    if (engine::GameObject* tap = Find("Loading/TapToPlay"))
      if (auto* b = tap->GetComponent<Button>()) {
        const engine::Rect2 r = b->createRect();
        // The button's rectangle is measured from the top and touches from the bottom, so y is
        // flipped: on a screen 1080 high, a button at y 800 and 100 high is tapped at 1080 - 850 =
        // 230.
        Tap({r.x + r.w / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.h / 2)});
      }
    return;
  }
  if (scene != "MainMenu") return;
  // The rating prompt over the level selection takes every tap until it is answered: later.
  if (Showing(Find("Menu/LevelSelection/RateDialog"))) {
    if (frames_ > kSettleFrames) TapControl("Menu/LevelSelection/RateDialog/NoButton");
    return;
  }
  if (campaign) {
    if (step_ == Step::Playing) step_ = Step::ToLevels;
    Campaign(ShownPanel());
    return;
  }
  // Being on the menu after Playing means the mission has handed back, so the panel it landed on
  // is the result.
  if (step_ == Step::Playing || step_ == Step::Report) {
    step_ = Step::Report;
    Finish("menu: " + ShownPanel());
    return;
  }
  const std::string panel = ShownPanel();
  engine::Vec2 at;
  if (panel == "main menu") {
    if (engine::GameObject* play = engine::SceneManager::activeScene().Find("PlayButton"))
      if (ScreenPointOf(*play, at)) Tap(at);
    step_ = Step::ToLevels;
  } else if (panel == "level selection") {
    if (engine::GameObject* play = Find("Menu/LevelSelection/PlayButton"))
      if (frames_ > 2 * kSettleFrames && ScreenPointOf(*play, at)) {
        Tap(at);
        step_ = Step::ToMission;
      }
  }
}

// Builds a fingerprint of everything that counts as getting ahead, for instance
// "MainMenu|250|3|Rifle|0|level selection". A new wait that can outlast the give-up time without
// changing any of these parts would be reported as stuck.
std::string MenuAutoPlayer::Progress() const {
  const AutoPlayer* hunter = engine::Runtime::Current().Get<AutoPlayer>();
  std::string state = scene_ + "|" + std::to_string(GameConstants::totalCash) + "|" +
                      std::to_string(engine::Prefs::GetInt(PrefKeys::unlockedlevels, 0)) + "|" +
                      GameConstants::SelectedWeaponName + "|";
  if (hunter) state += std::to_string(hunter->results()) + (hunter->hunting() ? "h|" : "|");
  // Looked up on the menu scene only: finding objects by name walks the scene.
  if (scene_ == "MainMenu")
    state += ShownPanel() + (Showing(Find("Menu/LevelSelection/RateDialog")) ? "|rate" : "");
  return state;
}

bool MenuAutoPlayer::TapControl(const char* path) {
  engine::GameObject* g = Find(path);
  engine::Vec2 at;
  if (!Showing(g) || !ScreenPointOf(*g, at)) return false;
  Tap(at);
  // Starting the count again also limits the pace: BeginFrame sends nothing more until the screen
  // has settled, so the next decision sees what this tap did.
  frames_ = 0;  // a beat on what the tap shows
  return true;
}

void MenuAutoPlayer::CountResults() {
  const AutoPlayer* hunter = engine::Runtime::Current().Get<AutoPlayer>();
  // Campaign calls this repeatedly, so the hunter's running count of results is compared with the
  // last one seen to take each result once.
  if (!hunter || hunter->results() == huntsSeen_) return;
  huntsSeen_ = hunter->results();
  int n = 0;
  char outcome[8] = {};
  // "Level7: won" followed by a space or the end gives mission 7 and "won". The width of 7 leaves
  // room for the terminator in outcome, the range test guards the index into won_, and won_ itself
  // keeps a replayed mission from counting twice.
  if (std::sscanf(hunter->result().c_str(), "Level%d: %7s", &n, outcome) == 2 && n >= 1 &&
      n <= kMissions && std::string(outcome) == "won" && !won_[n]) {
    won_[n] = true;
    ++wonCount_;
  }
}

void MenuAutoPlayer::Campaign(const std::string& panel) {
  CountResults();
  // Winning the last mission ends the run even if wonCount_ is short, as it is when the save began
  // with missions already open.
  if (wonCount_ == kMissions || won_[kMissions]) {
    char line[160];
    std::snprintf(line, sizeof line, "campaign: won %d/%d in %d missions, %.0f s, cash %d",
                  wonCount_, kMissions, huntsSeen_,
                  static_cast<double>(engine::Time::unscaledTime()), GameConstants::totalCash);
    Finish(line);
    return;
  }
  // The next mission is the highest one open; its rifle, or the starting one.
  const int next =
      std::clamp(engine::Prefs::GetInt(PrefKeys::unlockedlevels, PrefKeys::unlockedlevelsDefault),
                 1, kMissions);
  // RequiredRifle takes a row counted from 0, hence the subtraction. The name it gives must be one
  // WeaponIndex knows, because wi indexes the price table below.
  const std::string required = LevelSelectionTable::RequiredRifle(next - 1);
  const std::string want = required.empty() ? kWeaponNames[0] : required;
  const int wi = MissionLaunch::WeaponIndex(want);
  const bool equipped = GameConstants::SelectedWeaponName == want;
  // The first rifle counts as owned without a stored purchase.
  const bool owned = engine::Prefs::GetInt(PrefKeys::weapon(wi), 0) != 0 || wi == 0;
  const int cash = GameConstants::totalCash;
  const bool affordable = owned || cash >= kWeaponPrice[wi];

  if (panel == "main menu") {
    // The store is worth a visit unless a replay is due to earn cash and the rifle still can't be
    // paid for; then play comes first.
    if (!equipped && (affordable || !replay_))
      TapControl("Menu/MainMenu/Buttons/StoreButton");
    else
      TapControl("Menu/MainMenu/Buttons/PlayButton");
    return;
  }
  if (panel == "weapon store") {
    auto* store = Find("Menu/WeaponSelection")
                      ? Find("Menu/WeaponSelection")->GetComponent<WeaponSelectionScript>()
                      : nullptr;
    if (!store) return;
    if (Showing(Find("Menu/WeaponSelection/NotEnoughCash"))) {
      TapControl("Menu/WeaponSelection/NotEnoughCash/OkButton");
      return;
    }
    if (equipped) {
      TapControl("Menu/WeaponSelection/DoneButton");
      return;
    }
    if (store->index != wi) {
      const std::string tab = std::string("Menu/WeaponSelection/Tabs/") + want + "Tab";
      TapControl(tab.c_str());
      return;
    }
    if (owned) {
      // A rifle already bought is taken up by its tab; leaving the store hands it to the hunt.
      if (store->lastSelectedIndex == wi || !TapControl("Menu/WeaponSelection/EquipButton"))
        TapControl("Menu/WeaponSelection/DoneButton");
      return;
    }
    if (cash >= kWeaponPrice[wi]) {
      TapControl("Menu/WeaponSelection/BuyButton");
      return;
    }
    // Short of cash: a rewarded video pays, when one is loaded; else a replay of the last
    // mission won.
    if (engine::AdService::Instance().IsRewardedAvailable(4)) {
      waitedForVideo_ = 0;
      // The count of waiting frames gives a video time to load. It advances only on settled frames
      // spent here, and once it passes its limit replay_ sends the run back to the missions.
      TapControl("Menu/WeaponSelection/VideoButton");
    } else if (++waitedForVideo_ > 3 * kSettleFrames) {
      replay_ = true;
      waitedForVideo_ = 0;
      TapControl("Menu/WeaponSelection/DoneButton");
    }
    return;
  }
  if (panel == "level selection") {
    if (Showing(Find("Menu/LevelSelection/RateDialog"))) {
      TapControl("Menu/LevelSelection/RateDialog/NoButton");
      return;
    }
    if (Showing(Find("Menu/LevelSelection/LockedDialog"))) {
      TapControl("Menu/LevelSelection/LockedDialog/OkButton");
      return;
    }
    // The store is reached from the main menu, so a missing rifle means going back first, except
    // during a replay.
    if (!equipped && !replay_) {
      TapControl("Menu/LevelSelection/BackButton");
      return;
    }
    // With mission 4 the highest open, a replay takes mission 3; with only mission 1 open it stays
    // at 1.
    const int mission = replay_ ? std::max(1, next - 1) : next;
    auto* levels = Find("Menu/LevelSelection")
                       ? Find("Menu/LevelSelection")->GetComponent<LevelSelection>()
                       : nullptr;
    const std::string button = "Level" + std::to_string(mission);
    // Selecting and playing are separate taps: the mission's button is tapped until the panel
    // reports it selected, and only then is play considered.
    if (levels && (!levels->selectedLevel || levels->selectedLevel->name != button)) {
      TapControl(("Menu/LevelSelection/ScrollArea/Strip/Levels/" + button).c_str());
      return;
    }
    // replay_ is cleared only if the tap was really sent, so one replay is played before the store
    // is tried again.
    if (frames_ > 2 * kSettleFrames && TapControl("Menu/LevelSelection/PlayButton"))
      replay_ = false;
  }
}
