/*
 * Steps the ad service through simulated time and checks what it draws, which events it raises and
 * whether the game is held. The fixture builds a scene with one component that counts its updates,
 * and adds handlers that count three of the service's events. A test makes a request, steps to
 * just before and just after a deadline, then reads the overlay state, the runtime's suspended
 * count and the draw commands of one order. The service is a shared instance and its show-ads
 * switch is static, so the fixture turns the switch on at both ends of each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/services/AdService.h"
#include "engine/services/AddressOpener.h"
#include "support/Harness.h"
#include "support/Player.h"

namespace {
using engine::AdService;
using engine::Draw2D;

// Its count stands still while the runtime is suspended, which is how a test sees that no game
// frame ran under an ad.
struct FrameCounter : engine::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

class AdServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AdService::SetShowAds(true);
    // The scene owns the component; the fixture keeps only a plain pointer to it, good for as long
    // as this scene is loaded.
    h.BuildScene("Game", [this](engine::Scene& s) {
      game = s.CreateObject("Game")->AddComponent<FrameCounter>();
    });
    ads().OnInitializationSuccess.Add(this, "init", [this] { ++initialised; });
    ads().OnRewardedVideoShown.Add(this, "shown", [this] { ++shown; });
    ads().OnRewardedVideoCompleted.Add(this, "completed", [this] { ++completed; });
  }
  // Runs after a failed assertion too, so the test that switches ads off cannot leave them off for
  // the next one.
  void TearDown() override { AdService::SetShowAds(true); }

  AdService& ads() { return AdService::Instance(); }
  // A count, not a flag: 1 while an ad holds the game, and back to 0 once it has closed.
  int suspended() { return h.runtime().suspended; }

  // What the service drew in one frame at this draw order.
  std::vector<Draw2D::Command> DrawnAt(int order) {
    // Clearing first leaves only the commands of the one step that follows. That step also moves
    // time on by a frame, which counts towards the deadlines in the tests.
    Draw2D::Clear();
    h.Step();
    std::vector<Draw2D::Command> out;
    for (const auto& c : Draw2D::Commands())
      if (c.order == order) out.push_back(c);
    return out;
  }
  // Matches the whole string of a text command, so a countdown must show exactly the expected
  // number.
  static bool HasText(const std::vector<Draw2D::Command>& commands, const std::string& text) {
    return std::any_of(commands.begin(), commands.end(), [&](const Draw2D::Command& c) {
      return c.kind == Draw2D::Command::kText && c.text == text;
    });
  }
  // Keeps the order of the requests and any repeats, so a test can compare the result with an
  // exact list.
  std::vector<int> PlacementsOf(AdService::RequestKind kind) {
    std::vector<int> out;
    for (const auto& r : ads().Requests())
      if (r.kind == kind) out.push_back(r.placement);
    return out;
  }

  support::Harness h;
  FrameCounter* game = nullptr;
  int initialised = 0, shown = 0, completed = 0;
};

TEST_F(AdServiceTest, InitialisationSucceedsOnceHalfASecondLater) {
  ads().Initialize(true, true, true);
  EXPECT_FALSE(ads().initialized());
  // The deadline is bracketed: nothing at 0.45 s, the event by 0.55 s.
  h.StepSeconds(0.45);
  EXPECT_EQ(initialised, 0);
  h.StepSeconds(0.1);
  EXPECT_EQ(initialised, 1);
  EXPECT_TRUE(ads().initialized());

  // A repeated call is recorded as a second request but raises no second event, even a full second
  // later.
  ads().Initialize(true, true, true);
  h.StepSeconds(1);
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(PlacementsOf(AdService::RequestKind::Initialize).size(), 2u);
}

TEST_F(AdServiceTest, InterstitialSuspendsTheGameAndClosesByItselfAfterFiveSeconds) {
  h.Step(3);
  const int before = game->updates;
  // The capture spans just the one call, so the newline count below proves that it logs a single
  // line.
  engine::Log::StartCapture();
  ads().ShowInterstitial(5);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("ads: show interstitial, placement 5, at "), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(suspended(), 1);

  const auto overlay = DrawnAt(AdService::kOverlayOrder);
  EXPECT_TRUE(HasText(overlay, "Advertisement"));
  EXPECT_TRUE(HasText(overlay, "TALLGRASS"));
  // One frame in, about 1.98 s remain until the control wakes; the countdown still reads 2, so it
  // rounds up.
  EXPECT_TRUE(HasText(overlay, "Close in 2"));
  // The overlay covers the whole screen with an opaque backdrop first.
  ASSERT_FALSE(overlay.empty());
  EXPECT_EQ(overlay.front().rect.w, 1280);
  EXPECT_EQ(overlay.front().rect.h, 720);
  EXPECT_EQ(overlay.front().color.a, 1);

  // With the frame stepped by DrawnAt this reaches about 4.82 s, still short of five; the next
  // 0.25 s goes past it to about 5.07 s.
  h.StepSeconds(4.8);
  EXPECT_EQ(ads().overlay(), AdService::Overlay::Interstitial);
  EXPECT_EQ(game->updates, before) << "no game frame runs under the ad";
  h.StepSeconds(0.25);
  EXPECT_EQ(ads().overlay(), AdService::Overlay::None);
  EXPECT_EQ(suspended(), 0);
  h.Step(2);
  EXPECT_GT(game->updates, before);
  EXPECT_TRUE(DrawnAt(AdService::kOverlayOrder).empty());
}

TEST_F(AdServiceTest, CloseControlAndBackKeyWorkOnlyAfterTwoSeconds) {
  // The rectangle is read before any ad is up and used for both passes.
  const engine::Vec2 closeAt = ads().CloseControlRect().center();
  const engine::Vec2 elsewhere{640, 300};
  for (bool useBackKey : {false, true}) {
    SCOPED_TRACE(useBackKey ? "back key" : "close control");
    // Returns whether the service took the press, which is a separate matter from whether the
    // press closed the ad.
    const auto press = [&] {
      return useBackKey ? ads().OnBackKey() : ads().OnPointerReleased(closeAt);
    };
    ads().ShowInterstitial(3);
    h.StepSeconds(1.9);
    EXPECT_FALSE(ads().closeActive());
    EXPECT_TRUE(press()) << "the overlay takes the press even while the control sleeps";
    h.Step();
    EXPECT_EQ(ads().overlay(), AdService::Overlay::Interstitial);
    // 1.9 s, one frame and 0.2 s make about 2.12 s, just past the two seconds for which the
    // control sleeps.
    h.StepSeconds(0.2);
    EXPECT_TRUE(HasText(DrawnAt(AdService::kOverlayOrder), ads().config().interstitial.closeText));
    // A press off the control is still taken, so it cannot reach the game below, but it leaves the
    // ad up.
    EXPECT_TRUE(ads().OnPointerReleased(elsewhere));
    EXPECT_EQ(ads().overlay(), AdService::Overlay::Interstitial);
    EXPECT_TRUE(press());
    EXPECT_EQ(ads().overlay(), AdService::Overlay::None);
    EXPECT_EQ(suspended(), 0);
  }
  EXPECT_FALSE(ads().OnBackKey()) << "with no ad up the back key belongs to the game";
}

// Here the tap and the key go through the simulated player's input instead of straight into the
// service, so the routing between them is tested too. Escape acts as the back key.
TEST_F(AdServiceTest, APlayersTapOnTheCloseControlClosesTheInterstitial) {
  support::Player player(h);
  ads().ShowInterstitial(3);
  h.StepSeconds(2.2);
  player.Tap(ads().CloseControlRect().center());
  h.Step();
  EXPECT_EQ(ads().overlay(), AdService::Overlay::None);
  ads().ShowInterstitial(3);
  h.StepSeconds(2.2);
  player.PressKey(engine::Key::Escape);
  h.Step();
  EXPECT_EQ(ads().overlay(), AdService::Overlay::None);
}

TEST_F(AdServiceTest, RewardedVideoLoadsShowsAndCompletes) {
  EXPECT_FALSE(ads().IsRewardedAvailable(4));
  ads().LoadRewarded(4);
  // Loading takes about a second and a half: not ready at 1.4 s, ready by 1.55 s.
  h.StepSeconds(1.4);
  EXPECT_FALSE(ads().IsRewardedAvailable(4));
  h.StepSeconds(0.15);
  ASSERT_TRUE(ads().IsRewardedAvailable(4));

  ads().ShowRewarded(4);
  EXPECT_FALSE(ads().IsRewardedAvailable(4)) << "a shown video is used up";
  EXPECT_EQ(suspended(), 1);
  h.Step();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(completed, 0);
  // Two frames have passed, so about 4.97 s remain, which is shown rounded up as 5.
  EXPECT_TRUE(HasText(DrawnAt(AdService::kOverlayOrder), "Ends in 5"));
  h.StepSeconds(4.8);
  EXPECT_EQ(completed, 0);
  h.StepSeconds(0.25);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(suspended(), 0);
  // Waits well past the end to show that completion is raised once and not again.
  h.StepSeconds(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(AdServiceTest, RewardedVideoClosedEarlyCompletesNothing) {
  for (bool useBackKey : {false, true}) {
    SCOPED_TRACE(useBackKey ? "back key" : "close control");
    ads().LoadRewarded(4);
    h.StepSeconds(1.6);
    ads().ShowRewarded(4);
    // One second is enough here: a rewarded video can be closed before the two seconds that an
    // interstitial demands.
    h.StepSeconds(1);
    EXPECT_TRUE(useBackKey ? ads().OnBackKey()
                           : ads().OnPointerReleased(ads().CloseControlRect().center()));
    EXPECT_EQ(ads().overlay(), AdService::Overlay::None);
    EXPECT_EQ(suspended(), 0);
  }
  // Outlasts the five-second video, so a completion still pending from either closed one would be
  // counted. The two shown events come from the two passes of the loop.
  h.StepSeconds(6);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(completed, 0);
}

TEST_F(AdServiceTest, AdsOffKeepsRequestsAndEventsButShowsNothing) {
  AdService::SetShowAds(false);
  const auto view = ads().MakeBannerView();
  ads().ShowBanner(7, view);
  ads().ShowInterstitial(5);
  EXPECT_EQ(suspended(), 0);
  EXPECT_EQ(ads().overlay(), AdService::Overlay::None);
  EXPECT_TRUE(DrawnAt(AdService::kBannerOrder).empty());

  ads().LoadRewarded(4);
  h.StepSeconds(1.6);
  // With ads off the video is skipped, yet both of its events arrive within two frames, so a game
  // waiting for them to give its reward still goes on.
  ads().ShowRewarded(4);
  h.Step(2);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(suspended(), 0);
  EXPECT_EQ(PlacementsOf(AdService::RequestKind::ShowInterstitial), std::vector<int>{5});
  EXPECT_EQ(PlacementsOf(AdService::RequestKind::ShowBanner), std::vector<int>{7});
  EXPECT_EQ(PlacementsOf(AdService::RequestKind::ShowRewarded), std::vector<int>{4});
}

TEST_F(AdServiceTest, RequestsTheSettingsDoNotCoverShowNothing) {
  ads().ShowInterstitial(4);  // 4 is the rewarded placement, not an interstitial
  EXPECT_EQ(ads().overlay(), AdService::Overlay::None);
  ads().ShowBanner(7, nullptr);
  ads().ShowBanner(3, ads().MakeBannerView());
  ads().LoadRewarded(5);
  h.StepSeconds(2);
  EXPECT_FALSE(ads().IsRewardedAvailable(5));
  ads().ShowRewarded(4);  // nothing loaded
  EXPECT_EQ(suspended(), 0);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(DrawnAt(AdService::kBannerOrder).empty());
  EXPECT_EQ(ads().Requests().size(), 6u) << "every request is recorded, shown or not";
}

TEST_F(AdServiceTest, BannerStaysInItsViewUntilHidden) {
  const auto strip = ads().MakeBannerView();
  // The second view is placed by an explicit position; the first takes its place from the
  // settings.
  const auto box = ads().MakeBannerView({0, 144});
  EXPECT_NE(strip->id, box->id);
  const engine::Rect2 stripRect = ads().BannerRect(*strip);
  EXPECT_EQ(stripRect.y, 0);  // the shipped settings put it at the bottom
  EXPECT_EQ(stripRect.w, 1280);
  EXPECT_EQ(stripRect.h, ads().config().bannerHeight);
  EXPECT_EQ(ads().BannerRect(*box).y, 144);

  ads().ShowBanner(7, strip);
  ads().ShowBanner(6, strip);  // replaces the one in that view
  ads().ShowBanner(1, box);
  EXPECT_EQ(ads().BannerIn(*strip), 6);
  EXPECT_EQ(ads().BannerIn(*box), 1);
  h.StepSeconds(1);
  const auto drawn = DrawnAt(AdService::kBannerOrder);
  ASSERT_FALSE(drawn.empty());
  EXPECT_TRUE(HasText(drawn, "TALLGRASS"));
  EXPECT_EQ(drawn.front().rect.y, 0);
  EXPECT_EQ(drawn.front().rect.w, 1280);

  // Empties the record of opened addresses, so the single entry below must come from this tap.
  engine::AddressOpener::ClearOpened();
  EXPECT_TRUE(ads().OnPointerReleased(stripRect.center()));
  ASSERT_EQ(engine::AddressOpener::Opened().size(), 1u);
  EXPECT_EQ(engine::AddressOpener::Opened()[0], ads().StorePageAddress());
  // A point outside both banners is not taken and stays with the game.
  EXPECT_FALSE(ads().OnPointerReleased({900, 400}));

  ads().HideBanner(strip);
  ads().HideBanner(box);
  // -1 means that the view holds no banner.
  EXPECT_EQ(ads().BannerIn(*strip), -1);
  EXPECT_TRUE(DrawnAt(AdService::kBannerOrder).empty());
}

}  // namespace
