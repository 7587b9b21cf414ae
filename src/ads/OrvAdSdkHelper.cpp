#include "ads/OrvAdSdkHelper.h"

#include <string>

#include "ads/AdsUtility.h"
#include "engine/core/FieldTraits.h"
#include "engine/io/Store.h"
#include "engine/render/TextMesh.h"
#include "engine/services/AdService.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/PlatformHelper.h"
#include "menus/WeaponSelectionScript.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"
#include "ui/aboutUsScript.h"

namespace {
const bool registered =
    engine::Register<OrvAdSdkHelper>("OrvAdSdkHelper", [](engine::TypeBuilder<OrvAdSdkHelper>& t) {
      t.Field("weaponSelectionHandler", &OrvAdSdkHelper::weaponSelectionHandler);
      t.Op("WatchVideoButtonClicked", &OrvAdSdkHelper::WatchVideoButtonClicked);
      t.Op("RewardUser", &OrvAdSdkHelper::RewardUser);
    });
constexpr const char* kShownHandler = "RewardUser";
}  // namespace

void OrvAdSdkHelper::OnEnable() {
  engine::AdService::Instance().OnRewardedVideoShown.Add(this, kShownHandler,
                                                         [this] { RewardUser(); });
}

void OrvAdSdkHelper::OnDisable() {
  engine::AdService::Instance().OnRewardedVideoShown.Remove(this, kShownHandler);
}

void OrvAdSdkHelper::WatchVideoButtonClicked() {
  AdsUtility::showRewardedVideo(this);
}

void OrvAdSdkHelper::RateApp() {
  if (!engine::AddressOpener::OpenAddress(engine::AdService::Instance().RateUsAddress()))
    engine::PlatformHelper::showToast(aboutUsScript::kCannotOpen);
}

void OrvAdSdkHelper::RewardUser() {
  using engine::Prefs;
  const int cash = Prefs::GetInt(PrefKeys::totalcash, 0) + kReward;
  Prefs::SetInt(PrefKeys::totalcash, cash);
  // Paid cash goes to disk at once: a crash right after the video would otherwise lose it.
  Prefs::Save();
  GameConstants::totalCash = Prefs::GetInt(PrefKeys::totalcash, 0);
  if (WeaponSelectionScript* store = weaponSelectionHandler.get()) {
    if (store->text_total_cash) store->text_total_cash->text = std::to_string(cash);
    // The store prices its next purchase from its own copy of the cash: bring it up to the
    // reward, or buying after a video would write the old figure minus the price over it. Only
    // the figure: a not-enough-cash dialog the video was asked from stays up until its OK.
    store->totalCash = GameConstants::totalCash;
  }
}
