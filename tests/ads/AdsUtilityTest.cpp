/*
 * Checks AdsUtility against the ad service while the harness advances time. The fixture resets the
 * utility's shared state, switches ads on and builds a scene with one object that holds a reward
 * listener and a component that is none. The tests then ask for ads, step past the loading or
 * showing time, and compare the service's request list, its subscriptions, the rewards paid and
 * the log text.
 */
#include <gtest/gtest.h>

#include "ads/AdsUtility.h"
#include "ads/RewardedVideoListenrer.h"
#include "engine/core/Log.h"
#include "engine/services/AdService.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/PlatformHelper.h"
#include "support/Harness.h"

namespace {
using engine::AdService;
using Kind = AdService::RequestKind;

// Both a component and a reward listener, so it can be passed as the caller and counts the rewards
// it gets.
struct Listener : engine::Component, RewardedVideoListenrer {
  int rewards = 0;
  void RewardedVideoComplete() override { ++rewards; }
};
// Stands for a caller that cannot be rewarded.
struct NotAListener : engine::Component {};

class AdsUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The utility's state is static and outlives a test, so it is reset before the scene and the
    // listener are made.
    AdsUtility::RestoreDefaults();
    AdService::SetShowAds(true);
    h.BuildScene("MainMenu", [this](engine::Scene& s) {
      engine::GameObject* o = s.CreateObject("OrvAdSdkHelper");
      listener = o->AddComponent<Listener>();
      other = o->AddComponent<NotAListener>();
    });
    ads().OnRewardedVideoShown.Add(this, "shown", [this] { ++shown; });
  }
  void TearDown() override {
    AdService::SetShowAds(true);
    AdsUtility::RestoreDefaults();
  }

  AdService& ads() { return AdService::Instance(); }
  // The request list keeps growing, so a test notes its size first and passes that as from to see
  // just the later requests, in order.
  std::vector<int> Placements(Kind kind, std::size_t from = 0) {
    std::vector<int> out;
    const auto& all = ads().Requests();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].kind == kind) out.push_back(all[i].placement);
    return out;
  }
  // Gets a video ready at placement 4. The ASSERT here leaves this helper but not the calling
  // test.
  void LoadAndWait() {
    ads().LoadRewarded(4);
    h.StepSeconds(1.6);
    ASSERT_TRUE(ads().IsRewardedAvailable(4));
  }

  support::Harness h;
  Listener* listener = nullptr;
  NotAListener* other = nullptr;
  int shown = 0;
};

// The request count runs across ad kinds and scenes, and the third, sixth and so on ask for
// placement 0 instead of their own. Asking {0, 5, 3, 3, 5, 2, 2} therefore requests {0, 5, 0, 3,
// 5, 0, 2}.
TEST_F(AdsUtilityTest, EveryThirdInterstitialRequestAsksForPlacementZero) {
  struct Case {
    const char* what;
    std::vector<int> asked;
    std::vector<int> requested;
  };
  const Case cases[] = {
      {"level selection plays", {5, 5, 5, 5}, {5, 5, 0, 5}},
      {"a pause on the third request", {5, 2, 3}, {5, 2, 0}},
      {"exit, plays, pauses, mission ends", {0, 5, 3, 3, 5, 2, 2}, {0, 5, 0, 3, 5, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdsUtility::RestoreDefaults();
    const std::size_t from = ads().Requests().size();
    engine::Log::StartCapture();
    for (std::size_t i = 0; i < c.asked.size(); ++i) {
      if (c.asked[i] == 0)
        AdsUtility::showExitAd();
      else
        AdsUtility::showAd(c.asked[i]);
      h.StepSeconds(5.2);  // each ad runs out before the next screen asks
      // The scene changes between the second and third request; a count that restarted with the
      // scene would miss the replacement.
      if (i == 1) h.BuildScene("Level1", [](engine::Scene& s) { s.CreateObject("FPS"); });
    }
    const std::string log = engine::Log::StopCapture();
    EXPECT_EQ(Placements(Kind::ShowInterstitial, from), c.requested);
    const auto count = [&](const std::string& line) {
      std::size_t n = 0;
      for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++n;
      return n;
    };
    // Integer division gives the number of replaced requests: 7 / 3 = 2, which leaves 5 normal
    // ones.
    EXPECT_EQ(count("AdsUtility: Showing CP\n"), c.asked.size() / 3);
    EXPECT_EQ(count("AdsUtility: Showing Normal Ad from Mediation.\n"),
              c.asked.size() - c.asked.size() / 3);
  }
}

TEST_F(AdsUtilityTest, LeftBannerViewSitsAtAFifthOfTheScreenHeight) {
  // 481 / 5 is 96.2, and the view is expected at the whole pixel 96.
  const std::pair<float, double> cases[] = {{1080, 216}, {720, 144}, {481, 96}};
  for (const auto& [height, y] : cases) {
    SCOPED_TRACE(height);
    // The size has to be set before SetBannerViews, which places the view from it.
    h.runtime().screenSize = {1920, height};
    AdsUtility::SetBannerViews();
    ASSERT_TRUE(AdsUtility::leftBigBannerView && AdsUtility::bannerView);
    EXPECT_FALSE(AdsUtility::leftBigBannerView->configured);
    EXPECT_EQ(AdsUtility::leftBigBannerView->position.x, 0);
    EXPECT_EQ(AdsUtility::leftBigBannerView->position.y, y);
    EXPECT_TRUE(AdsUtility::bannerView->configured);
  }
  AdsUtility::showBanner(7);
  AdsUtility::showBigBanner();
  EXPECT_EQ(ads().BannerIn(*AdsUtility::bannerView), 7);
  EXPECT_EQ(ads().BannerIn(*AdsUtility::leftBigBannerView), 1);
  // The mission-end banner takes over the ordinary view, so placement 6 replaces the 7 shown there
  // before.
  AdsUtility::showLvlCompleteBanner();
  EXPECT_EQ(ads().BannerIn(*AdsUtility::bannerView), 6);
}

TEST_F(AdsUtilityTest, LinksOpenTheStorePageAndAnEscapedFeedbackMail) {
  // The list of opened addresses is shared, so it is emptied before the sizes and indexes below
  // are checked.
  engine::AddressOpener::ClearOpened();
  AdsUtility::openRateApp();
  AdsUtility::sendFeedbackEmail("support@tallgrass.example");
  const auto& opened = engine::AddressOpener::Opened();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], ads().StorePageAddress());
  EXPECT_EQ(
      opened[1],
      "mailto:support@tallgrass.example?subject=Issues%20With%3A%20Tallgrass%20Platform%3A%20Linux"
      "&body=Please%20Type%20Your%20Feedback%20Below");

  // A space becomes %20 and a plus %2B, so the two stay distinct. Text outside ASCII is escaped
  // byte by byte in UTF-8: the two bytes C3 A9 become %C3%A9.
  const std::pair<std::string, std::string> escapes[] = {
      {"Tall Grass", "Tall%20Grass"},
      {"a+b  c", "a%2Bb%20%20c"},
      {"x&y=z?/:#", "x%26y%3Dz%3F%2F%3A%23"},
      {"Savanne \xC3\xA9t\xC3\xA9", "Savanne%20%C3%A9t%C3%A9"},
      {"", ""},
  };
  for (const auto& [in, out] : escapes) EXPECT_EQ(AdsUtility::MyEscapeURL(in), out) << in;
}

// Showing twice with the same listener must not subscribe twice, or the second video would pay two
// rewards and the total would be 3.
TEST_F(AdsUtilityTest, TwoRequestsWithAVideoReadyLeaveOneSubscription) {
  LoadAndWait();
  AdsUtility::showRewardedVideo(listener);
  h.StepSeconds(5.2);
  EXPECT_EQ(listener->rewards, 1);
  // The utility asked for the next video itself; the second request finds it ready.
  h.StepSeconds(1.6);
  ASSERT_TRUE(ads().IsRewardedAvailable(4));
  AdsUtility::showRewardedVideo(listener);
  EXPECT_EQ(ads().OnRewardedVideoCompleted.Count(), 1u);
  h.StepSeconds(5.2);
  EXPECT_EQ(listener->rewards, 2) << "one reward per video, not one per request";
  EXPECT_EQ(shown, 2);
}

// The request starts a load at placement 4 and shows a notice. It subscribes nothing, so the video
// that becomes ready later can neither start nor pay by itself.
TEST_F(AdsUtilityTest, RequestWithNoVideoReadyLoadsOneShowsTheNoticeAndPaysNothing) {
  const std::size_t from = ads().Requests().size();
  AdsUtility::showRewardedVideo(listener);
  EXPECT_EQ(Placements(Kind::LoadRewarded, from), std::vector<int>{4});
  EXPECT_TRUE(Placements(Kind::ShowRewarded, from).empty());
  EXPECT_EQ(engine::PlatformHelper::LastToast(), "No Video is Availble, Please Try Later.");
  EXPECT_TRUE(ads().OnRewardedVideoCompleted.Empty());
  h.StepSeconds(6);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(listener->rewards, 0);

  AdsUtility::showRewardedVideo(listener);  // the load has finished by now
  h.StepSeconds(5.2);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(listener->rewards, 1);
}

// Covers two ways to have no one to reward: a caller that is not a listener, and an earlier
// listener destroyed with its scene, followed by a request with a null caller.
TEST_F(AdsUtilityTest, CompletionWithoutAListenerLogsAndLoadsNothing) {
  for (bool listenerGone : {false, true}) {
    SCOPED_TRACE(listenerGone ? "the listener went with its scene" : "the caller is no listener");
    AdsUtility::RestoreDefaults();
    if (listenerGone) {
      LoadAndWait();
      AdsUtility::showRewardedVideo(listener);
      h.StepSeconds(5.2);
      ASSERT_EQ(listener->rewards, 1);
      h.BuildScene("Level1", [](engine::Scene& s) { s.CreateObject("FPS"); });
    }
    LoadAndWait();
    // A request without a caller keeps whatever listener was registered before.
    AdsUtility::showRewardedVideo(listenerGone ? nullptr : other);
    // Noted after the show request, so a load found later can only come from the completion.
    const std::size_t from = ads().Requests().size();
    engine::Log::StartCapture();
    h.StepSeconds(5.2);
    const std::string log = engine::Log::StopCapture();
    EXPECT_NE(log.find("AdsUtility: Rewarded Video Complete User Shall be rewarded"),
              std::string::npos)
        << log;
    EXPECT_NE(
        log.find("AdsUtility: Call Back Object is Null, Cant Reward Users. Needs a Fix in Code."),
        std::string::npos);
    // After a rewarded video the utility loads the next one; without a listener it must not.
    EXPECT_TRUE(Placements(Kind::LoadRewarded, from).empty());
  }
}

}  // namespace
