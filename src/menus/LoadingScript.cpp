/*
 * A tap requests the menu scene and then starts the ad service, through the static method that a
 * direct mission start also uses.
 */
#include "menus/LoadingScript.h"

#include "ads/AdsUtility.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Runtime.h"
#include "engine/services/AdService.h"

namespace {
const bool registered = engine::Register<LoadingScript>(
    "LoadingScript",
    [](engine::TypeBuilder<LoadingScript>& t) { t.Op("Tap2play", &LoadingScript::Tap2play); });
}  // namespace

void LoadingScript::Tap2play() {
  engine::SceneManager::LoadScene("MainMenu");
  StartAdService();
}

void LoadingScript::StartAdService() {
  engine::AdService& ads = engine::AdService::Instance();
  // The handler is added before Initialize, so that a success reported straight away still loads
  // the rewarded video.
  ads.OnInitializationSuccess.Add(&ads, "LoadRewardedOnInit", [] {
    engine::AdService::Instance().LoadRewarded(AdsUtility::kRewardedPlacement);
  });
  ads.Initialize(true, true, true);
  AdsUtility::SetBannerViews();
}
