#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "state/LevelSelectionTable.h"

namespace engine {
class GameObject;
}

// The automatic player's hands in the menus, through taps on the controls only: tap to play on
// the loading scene, play on the main menu, play on the level selection (the highlighted
// mission). The hunt's own automatic player plays the mission; when the mission has handed back
// to the menu scene, this one prints "menu: <panel>" for the panel the game opened and quits.
//
// As a campaign it goes on instead until the last mission is won: before each mission it goes to
// the weapon store when the mission needs another rifle than the one equipped (the one it names,
// else the starting rifle), buys it when the cash is there, else watches rewarded videos or replays
// the last mission won until it is, equips it, and plays the next mission from the level
// selection. At the end it prints
// "campaign: won <n>/<n> in <missions played> missions, <seconds> s, cash <c>".
class MenuAutoPlayer final : public engine::System {
 public:
  static constexpr int kSettleFrames = 30;  // a beat on each screen, as a player would look
  // It gives up, with "menu: stuck on <scene> (<panel>)", when nothing has moved on for this
  // long in real time (in the window too, where frames may come a thousand a second): no other
  // screen, panel or dialog, no cash, unlock, rifle or hunt result. A hunt being played moves on
  // by its own clock, so it has longer.
  static constexpr float kGiveUpSeconds = 10;
  static constexpr float kHuntGiveUpSeconds = 600;

  void BeginFrame() override;
  // The panel the menu scene shows: "main menu", "level selection", "weapon store", or "".
  static std::string ShownPanel();
  // The last line printed (empty before).
  const std::string& result() const { return result_; }
  // Play the whole game (set before the first frame).
  bool campaign = false;
  static constexpr int kMissions = LevelSelectionTable::kMissionCount;
  // Where a world-space control is on the screen (pixels, origin bottom left), through the
  // camera tagged "HUDCamera"; false when there is none.
  static bool ScreenPointOf(const engine::GameObject& control, engine::Vec2& out);

 private:
  enum class Step { ToMenu, ToLevels, ToMission, Playing, Report, Done };
  void Tap(engine::Vec2 at);
  void Finish(const std::string& line);
  // The campaign's move on the menu scene's shown panel.
  void Campaign(const std::string& panel);
  bool TapControl(const char* path);
  void CountResults();
  std::string Progress() const;

  // Campaign state: hunts counted so far, missions won, and whether the next hunt replays a won
  // mission for its reward.
  int huntsSeen_ = 0;
  bool won_[kMissions + 1] = {};
  int wonCount_ = 0;
  bool replay_ = false;
  int waitedForVideo_ = 0;
  Step step_ = Step::ToMenu;
  std::string scene_;
  int frames_ = 0;  // frames on the current scene
  std::string state_;  // what progress is measured by (see kGiveUpSeconds)
  float idle_ = 0;     // seconds since it last changed
  bool fingerDown_ = false;
  engine::Vec2 fingerAt_{0, 0};
  std::string result_;
};
