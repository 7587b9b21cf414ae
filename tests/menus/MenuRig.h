#pragma once
// The menu scene driven through taps, from a save seeded by the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdsUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/AdService.h"
#include "menus/MenuAutoPlayer.h"
#include "state/GameConstants.h"
#include "support/Harness.h"
#include "support/Player.h"

namespace menus {

inline constexpr const char* kMain = "Menu/MainMenu/Buttons/";
inline constexpr const char* kLevels = "Menu/LevelSelection/";
inline constexpr const char* kStrip = "Menu/LevelSelection/ScrollArea/Strip/Levels/";
inline constexpr const char* kStore = "Menu/WeaponSelection/";

class MenuRig {
 public:
  explicit MenuRig(support::HarnessOptions o = {}) : h(o), p(h) {
    engine::AdService::SetShowAds(false);
    AdsUtility::RestoreDefaults();
  }
  ~MenuRig() { engine::AdService::SetShowAds(true); }

  // The menu scene on the seeded save; the first-run movie is taken as seen unless asked for.
  void Open(bool movie = false) {
    GameConstants::isFirstTime = movie;
    h.LoadScene("MainMenu");
    h.Step(2);
  }
  void Tap(const std::string& path) {
    p.Click(path);
    h.Step(1);
  }
  bool Shown(const std::string& path) { return h.Object(path).activeInHierarchy(); }
  std::string Panel() const { return MenuAutoPlayer::ShownPanel(); }
  template <class T>
  T& Get(const std::string& path) {
    return h.Get<T>(path);
  }
  engine::GameObject& Child(const std::string& path, std::size_t i) {
    engine::Transform* c = h.Object(path).transform().GetChild(i);
    return support::Require(c, path + " has no child " + std::to_string(i)).gameObject();
  }

  support::Harness h;
  support::Player p;
};

}  // namespace menus
