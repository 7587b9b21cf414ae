/*
 * Passes the game's ad requests to the ad service and builds the links for rating and feedback.
 * Interstitials go through one shared counter that swaps in placement 0 on every third request.
 * Banner calls hand over view handles that SetBannerViews must have made first. A rewarded request
 * remembers its caller, subscribes to the completed event and shows the video; the event then
 * comes back through internalRewardedComplete to that caller.
 */
#include "ads/AdsUtility.h"

#include "ads/RewardedVideoListenrer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/AdService.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/AppInfo.h"
#include "engine/services/PlatformHelper.h"

namespace {
// The key of the utility's subscription to the completed event (it has no instance to name).
const char kSubscriber = 0;
// Together with the address of kSubscriber this names the subscription, so Add and Remove must be
// given the same pair.
constexpr const char* kCompleteHandler = "internalRewardedComplete";
}  // namespace

void AdsUtility::log(const std::string& msg) {
  engine::Log::Line("AdsUtility: " + msg);
}

// Requests for placements 2, 5, 3 show 2, 5, 0: the third loses its own placement and the count
// starts again. Exit ads come through here too, so they advance the same count.
void AdsUtility::showAd(int index) {
  ++CPCheck;
  if (CPCheck != 3) {
    engine::AdService::Instance().ShowInterstitial(index);
    log("Showing Normal Ad from Mediation.");
    return;
  }
  engine::AdService::Instance().ShowInterstitial(0);
  log("Showing CP");
  CPCheck = 0;
}

void AdsUtility::showExitAd() {
  showAd(0);
}

// The offset is a whole-number division: a screen 1084 pixels high gives 216, not 216.8. It is
// worked out once, from the height at the time of the call.
void AdsUtility::SetBannerViews() {
  engine::AdService& ads = engine::AdService::Instance();
  const int h = engine::Screen::height();
  leftBigBannerView = ads.MakeBannerView({0.0, static_cast<double>(h / 5)});
  bannerView = ads.MakeBannerView();
}

void AdsUtility::showBanner(int index) {
  engine::AdService::Instance().ShowBanner(index, bannerView);
  log("Call sent for Banner...");
}

void AdsUtility::showGpBanner() {
  showBanner(2);
}
void AdsUtility::showLvlCompleteBanner() {
  showBanner(6);
}

void AdsUtility::ShowLargeBanner() {
  engine::AdService::Instance().ShowBanner(1, leftBigBannerView);
}
void AdsUtility::showBigBanner() {
  ShowLargeBanner();
}

void AdsUtility::showSmartBanner() {
  if (engine::AdService::Instance().BannerUnitId().empty())
    log("Banner ID is NUll, Cannot Show Banner AD.");
}

void AdsUtility::hideBanner(const engine::BannerViewHandle& view) {
  log("Hiding Banner in Utils.");
  engine::AdService::Instance().HideBanner(view);
  if (view) log("BannerViewIsNotNull");
}

void AdsUtility::hideBigBanner() {
  hideBanner(leftBigBannerView);
}

// The listener is replaced only when a video is available; a request that finds none leaves the
// earlier registration alone, asks for a load and shows the notice.
void AdsUtility::showRewardedVideo(engine::Component* callingScript) {
  log("Rewarded Button Clicked... showRewardedVideo");
  engine::AdService& ads = engine::AdService::Instance();
  if (ads.IsRewardedAvailable(kRewardedPlacement)) {
    // A null caller keeps the listener already registered. A component that does not implement the
    // interface clears it, so an earlier caller is not told about this video.
    if (callingScript)
      RewardedcallbackObj =
          dynamic_cast<RewardedVideoListenrer*>(callingScript) ? callingScript : nullptr;
    // Out, then in: however many requests there were, the handler is on the list once.
    ads.OnRewardedVideoCompleted.Remove(&kSubscriber, kCompleteHandler);
    ads.OnRewardedVideoCompleted.Add(&kSubscriber, kCompleteHandler,
                                     [] { internalRewardedComplete(); });
    // Shown only after the handler is on the list, so a completion raised during the call is still
    // heard.
    ads.ShowRewarded(kRewardedPlacement);
    // A shown video is used up, and a completed one only asks for the next through a listener
    // the game does not have: load the next now, or every second press would find none.
    ads.LoadRewarded(kRewardedPlacement);
    return;
  }
  ads.LoadRewarded(kRewardedPlacement);
  log("Rewarded Button Clicked... NotRewardedVideoAvailable " + std::to_string(kRewardedPlacement));
  engine::PlatformHelper::showToast("No Video is Availble, Please Try Later.");
}

// A listener that was never registered, was cleared or has been destroyed ends in the same null
// check, and nobody is called.
void AdsUtility::internalRewardedComplete() {
  log("Rewarded Video Complete User Shall be rewarded");
  auto* listener = dynamic_cast<RewardedVideoListenrer*>(RewardedcallbackObj.get());
  if (!listener) {
    log("Call Back Object is Null, Cant Reward Users. Needs a Fix in Code.");
    return;
  }
  listener->RewardedVideoComplete();
  engine::AdService::Instance().LoadRewarded(kRewardedPlacement);
}

void AdsUtility::openRateApp() {
  engine::AddressOpener::OpenAddress(engine::AdService::Instance().StorePageAddress());
}

// Only the subject and body are escaped, so a "&" in the product name cannot start a new field.
// The address goes in as given.
void AdsUtility::sendFeedbackEmail(const std::string& supportEmail) {
  const std::string subject = MyEscapeURL("Issues With: " + engine::AppInfo::productName() +
                                          " Platform: " + engine::AppInfo::platformName());
  const std::string body = MyEscapeURL("Please Type Your Feedback Below");
  engine::AddressOpener::OpenAddress("mailto:" + supportEmail + "?subject=" + subject +
                                     "&body=" + body);
}

// "A b+c" becomes "A+b%2Bc" and then "A%20b%2Bc". A literal plus is already "%2B" after the first
// pass, so each "+" the second pass meets stands for a space.
std::string AdsUtility::MyEscapeURL(const std::string& url) {
  static const char* hex = "0123456789ABCDEF";
  std::string formEscaped;
  // Unsigned, so bytes above 127 give table indices from 0 to 15: the two UTF-8 bytes of "é"
  // become "%C3%A9".
  for (unsigned char c : url) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '*') {
      formEscaped += static_cast<char>(c);
    } else if (c == ' ') {
      formEscaped += '+';
    } else {
      formEscaped += '%';
      formEscaped += hex[c >> 4];
      formEscaped += hex[c & 15];
    }
  }
  std::string out;
  for (char c : formEscaped) {
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

void AdsUtility::setTime1ForAds() {
  Time1ForAds = std::chrono::system_clock::now();
}

// No minimum gap between two ads: the placement rotation alone paces them.
bool AdsUtility::isDealayCompleteForAds() {
  return true;
}

void AdsUtility::RestoreDefaults() {
  CPCheck = 0;
  RewardedcallbackObj.reset();
  leftBigBannerView.reset();
  bannerView.reset();
  Time1ForAds = {};
}
