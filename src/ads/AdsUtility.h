#pragma once
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/BannerView.h"

class RewardedVideoListenrer;

// The game's one gateway to the ad service: interstitials by placement (every third request
// turns into placement 0), banners, the rewarded video with its availability check and notice,
// and the rating and feedback links. Static members only; the state lives for the process.
//
// Placements: 0 exit interstitial (and every third interstitial), 1 large banner (left view),
// 2 end-of-mission interstitial and gameplay banner, 3 pause interstitial, 4 rewarded video,
// 5 level-selection interstitial, 6 completed-mission banner, 7 end-of-mission banner.
class AdsUtility {
 public:
  AdsUtility() = delete;

  static constexpr int kRewardedPlacement = 4;

  // Interstitial requests since the last substitution of placement 0.
  static inline int CPCheck = 0;
  // The registered rewarded-video listener: a component that implements RewardedVideoListenrer,
  // held by handle so a destroyed one reads as none.
  static inline engine::Ref<engine::Component> RewardedcallbackObj;
  // The large banner's view at (0, screen height / 5), and the configured view.
  static inline engine::BannerViewHandle leftBigBannerView;
  static inline engine::BannerViewHandle bannerView;
  // The platform helper class whose static showToast shows our notices.
  static inline std::string fullClassName = "engine::PlatformHelper";
  // The time of the last ad (UTC).
  static inline std::chrono::system_clock::time_point Time1ForAds{};

  static void showAd(int index);
  static void showExitAd();

  static void SetBannerViews();
  static void showBanner(int index);
  static void showGpBanner();
  static void showLvlCompleteBanner();
  static void ShowLargeBanner();
  static void showBigBanner();
  static void showSmartBanner();
  static void hideBanner(const engine::BannerViewHandle& view);
  static void hideBigBanner();

  static void showRewardedVideo(engine::Component* callingScript);
  static void internalRewardedComplete();

  static void openRateApp();
  static void sendFeedbackEmail(const std::string& supportEmail);
  // Form-style escaping (a space becomes "+"), then every "+" becomes "%20": mail programs
  // read "+" literally.
  static std::string MyEscapeURL(const std::string& url);

  static void setTime1ForAds();
  static bool isDealayCompleteForAds();

  static void log(const std::string& msg);

  // Back to the values of a fresh process (tests share one process).
  static void RestoreDefaults();
};
