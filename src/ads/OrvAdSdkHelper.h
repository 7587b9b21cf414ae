#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class WeaponSelectionScript;

// The rewarded video of the menu scene: the store's watch-video button asks for one, and every
// video the ad service reports as shown pays 200 cash. Also opens the rating page for the rate
// buttons.
class OrvAdSdkHelper : public engine::Component {
 public:
  static constexpr int kReward = 200;

  engine::Ref<WeaponSelectionScript> weaponSelectionHandler;

  void WatchVideoButtonClicked();
  static void RateApp();
  void RewardUser();

  void OnEnable() override;
  void OnDisable() override;
};
