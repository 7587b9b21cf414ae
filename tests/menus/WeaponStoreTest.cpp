// The weapon store through its buttons: buying, browsing, leaving, and a purchase after a
// rewarded video.
#include <gtest/gtest.h>

#include "MenuRig.h"
#include "engine/core/Runtime.h"
#include "engine/io/Store.h"
#include "engine/render/Draw2D.h"
#include "engine/services/PlatformHelper.h"
#include "menus/LoadingScript.h"
#include "menus/WeaponSelectionScript.h"
#include "state/PrefKeys.h"

namespace {
using menus::kMain;
using menus::kStore;

struct Store : menus::MenuRig {
  explicit Store(int cash, int selected = 0) {
    h.store().SetInt(PrefKeys::totalcash, cash);
    h.store().SetInt(PrefKeys::selectedWeapon, selected);
    Open();
    Tap(std::string(kMain) + "StoreButton");
    // Cash from 700 to 1248 moves the store on by one rifle after a second, as a hint.
    h.StepSeconds(1.2);
  }
  WeaponSelectionScript& store() { return Get<WeaponSelectionScript>("Menu/WeaponSelection"); }
  void Press(const std::string& control) { Tap(std::string(kStore) + control); }
  bool RifleShown(const char* name) {
    return Shown(std::string(kStore) + "Display/Rifles/" + name);
  }
};

TEST(WeaponStoreTest, CashEqualToThePriceBuysTheRifleAndOneLessOpensTheDialog) {
  struct Case {
    int cash;
    bool bought;
  };
  for (const Case c : {Case{700, true}, Case{699, false}}) {
    SCOPED_TRACE(c.cash);
    Store s(c.cash);
    s.Press("Tabs/DragonovTab");
    ASSERT_EQ(s.store().index, 1);
    s.Press("BuyButton");
    EXPECT_EQ(s.h.store().GetInt(PrefKeys::weapon(1)), c.bought ? 1 : 0);
    EXPECT_EQ(s.h.store().GetInt(PrefKeys::totalcash), c.bought ? 0 : c.cash);
    EXPECT_EQ(s.Shown(std::string(kStore) + "NotEnoughCash"), !c.bought);
    EXPECT_EQ(s.p.TextOf(std::string(kStore) + "Counters/Cash"),
              std::to_string(c.bought ? 0 : c.cash));
    EXPECT_EQ(s.p.TextOf(std::string(kStore) + "Bars/DragonovBars/Price"),
              c.bought ? "OWNED" : "PRICE  700")
        << "the card";
    if (c.bought) {
      // On disk at once, owned and not equipped.
      EXPECT_EQ(s.h.store().pendingChanges(), 0u);
      EXPECT_TRUE(s.Shown(std::string(kStore) + "EquipButton"));
    } else {
      s.Press("NotEnoughCash/OkButton");
      EXPECT_FALSE(s.Shown(std::string(kStore) + "NotEnoughCash"));
      EXPECT_TRUE(s.RifleShown("Dragonov"));
    }
  }
}

TEST(WeaponStoreTest, BrowsingWrapsAroundTheFiveRifles) {
  Store s(0);
  ASSERT_TRUE(s.RifleShown("Rifle"));
  s.Press("PreviousButton");
  EXPECT_EQ(s.store().index, 4);
  EXPECT_TRUE(s.RifleShown("Mini"));
  EXPECT_FALSE(s.RifleShown("Rifle"));
  EXPECT_TRUE(s.Shown(std::string(kStore) + "BuyButton"));
  EXPECT_EQ(s.p.TextOf(std::string(kStore) + "Cost/Price"), "4500");
  s.Press("NextButton");
  EXPECT_EQ(s.store().index, 0);
  EXPECT_TRUE(s.RifleShown("Rifle"));
  EXPECT_TRUE(s.Shown(std::string(kStore) + "Equipped"));
}

// Leaving applies the rifle last selected in the visit, not the one on show; a jump to an owned
// rifle selects it without storing it.
TEST(WeaponStoreTest, LeavingWithoutEquippingAppliesTheLastSelectedRifle) {
  {
    Store s(0, /*selected=*/0);
    s.h.store().SetInt(PrefKeys::weapon(2), 1);
    s.Press("NextButton");
    s.Press("NextButton");
    ASSERT_TRUE(s.RifleShown("Hawk"));
    s.Press("BackButton");
    EXPECT_EQ(GameConstants::SelectedWeaponName, "Rifle");
    EXPECT_EQ(GameConstants::SelectedWeaponKillPower, 13);
    EXPECT_EQ(s.Panel(), "main menu");
  }
  {
    Store s(0, /*selected=*/0);
    s.h.store().SetInt(PrefKeys::weapon(2), 1);
    s.Press("Tabs/HawkTab");
    s.Press("Tabs/MiniTab");  // not owned: shown, not selected
    s.Press("DoneButton");
    EXPECT_EQ(GameConstants::SelectedWeaponName, "Hawk");
    EXPECT_EQ(GameConstants::SelectedWeaponPoints, 2);
    EXPECT_EQ(GameConstants::SelectedWeaponKillPower, 10);
    EXPECT_EQ(s.h.store().GetInt(PrefKeys::selectedWeapon), 0);
  }
}

// A rifle bought and equipped in an earlier run is the one the next hunt uses, with its figures,
// without a visit to the store in this run; a save with no choice, or a choice no longer owned,
// keeps the starting rifle. Mission 15 demands the Hawk.
TEST(WeaponStoreTest, TheRifleEquippedInAnEarlierRunGoesToTheHuntWithoutAStoreVisit) {
  struct Case {
    const char* what;
    int selected;  // -1: never chosen
    bool owned;
    const char* rifle;
    int killPower;
  };
  for (const Case c : {Case{"the Hawk equipped and owned", 2, true, "Hawk", 10},
                       Case{"the Rifle equipped again", 0, true, "Rifle", 13},
                       Case{"never chosen", -1, false, "Rifle", 5},
                       Case{"the Mini equipped, not owned", 4, false, "Rifle", 5}}) {
    SCOPED_TRACE(c.what);
    menus::MenuRig m;
    m.h.store().SetInt(PrefKeys::unlockedlevels, 15);
    if (c.selected >= 0) m.h.store().SetInt(PrefKeys::selectedWeapon, c.selected);
    if (c.owned && c.selected > 0) m.h.store().SetInt(PrefKeys::weapon(c.selected), 1);
    m.Open();
    m.Tap(std::string(kMain) + "PlayButton");
    m.Tap(std::string(menus::kLevels) + "PlayButton");
    m.h.Step(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Level15");
    for (const char* rifle : {"Rifle", "Dragonov", "Hawk", "MK11", "Mini"})
      EXPECT_EQ(m.h.Object(std::string("Hunt/PlayerRig/View/") + rifle).activeSelf(),
                std::string(rifle) == c.rifle)
          << rifle;
    EXPECT_EQ(GameConstants::SelectedWeaponKillPower, c.killPower);
    EXPECT_FALSE(m.h.store().HasKey(PrefKeys::selectedWeapon) && c.selected < 0)
        << "nothing is stored";
  }
}

// A rewarded video pays 200 into the store and to disk, and the store prices the next purchase
// from the new figure: buying after it keeps the reward.
TEST(WeaponStoreTest, APurchaseAfterARewardedVideoKeepsTheReward) {
  Store s(700);
  LoadingScript::StartAdService();  // as tapping to play does
  s.h.StepSeconds(2.5);             // initialised, a video loaded
  s.Press("VideoButton");
  s.h.Step(2);
  EXPECT_EQ(s.h.store().GetInt(PrefKeys::totalcash), 900);
  EXPECT_EQ(s.h.store().pendingChanges(), 0u);
  EXPECT_EQ(GameConstants::totalCash, 900);
  EXPECT_EQ(s.p.TextOf(std::string(kStore) + "Counters/Cash"), "900");
  s.Press("Tabs/DragonovTab");
  s.Press("BuyButton");
  EXPECT_EQ(s.h.store().GetInt(PrefKeys::weapon(1)), 1);
  EXPECT_EQ(s.h.store().GetInt(PrefKeys::totalcash), 200);
  EXPECT_EQ(s.p.TextOf(std::string(kStore) + "Counters/Cash"), "200");
}

// After a video has been shown the next one is loaded, so a later press finds one, whether the
// video was watched to its end or closed early; each shown video pays once.
TEST(WeaponStoreTest, EveryWatchVideoPressAfterTheLoadFindsAVideoAndPaysOnce) {
  using Ads = engine::AdService;
  for (const bool watchedToTheEnd : {true, false}) {
    SCOPED_TRACE(watchedToTheEnd ? "watched to the end" : "closed early");
    Store s(0);
    Ads::SetShowAds(true);  // the video covers the game for its length
    LoadingScript::StartAdService();
    s.h.StepSeconds(2.5);
    for (int video = 1; video <= 3; ++video) {
      SCOPED_TRACE(video);
      s.Press("VideoButton");
      s.h.Step(2);
      ASSERT_EQ(Ads::Instance().overlay(), Ads::Overlay::Rewarded);
      if (watchedToTheEnd) {
        s.h.StepSeconds(Ads::kRewardedSeconds + 0.2);
      } else {
        s.h.StepSeconds(0.5);
        s.p.PressKey(engine::Key::Escape);
      }
      s.h.Step(2);
      ASSERT_EQ(Ads::Instance().overlay(), Ads::Overlay::None);
      EXPECT_EQ(s.h.store().GetInt(PrefKeys::totalcash), 200 * video);
      EXPECT_NE(engine::PlatformHelper::LastToast(), "No Video is Availble, Please Try Later.");
      s.h.StepSeconds(Ads::kRewardedLoadSeconds + 0.2);
    }
  }
}

// The reward is paid as the video is shown, so the video's own words say so and promise nothing
// for watching to the end.
TEST(WeaponStoreTest, TheVideoSaysTheRewardIsPaidAsItIsShown) {
  using Ads = engine::AdService;
  Store s(0);
  Ads::SetShowAds(true);
  LoadingScript::StartAdService();
  s.h.StepSeconds(2.5);
  s.Press("VideoButton");
  s.h.Step(2);
  ASSERT_EQ(Ads::Instance().overlay(), Ads::Overlay::Rewarded);
  EXPECT_EQ(s.h.store().GetInt(PrefKeys::totalcash), 200);
  engine::Draw2D::Clear();
  s.h.Step();
  std::string words;
  for (const auto& c : engine::Draw2D::Commands())
    if (c.order == Ads::kOverlayOrder && c.kind == engine::Draw2D::Command::kText)
      words += c.text + "\n";
  EXPECT_NE(words.find("already paid"), std::string::npos) << words;
  for (const char* promise : {"Reward in", "to earn", "to the end"})
    EXPECT_EQ(words.find(promise), std::string::npos) << promise << " in\n" << words;
}

// The not-enough-cash dialog offers a video: paying for it leaves the dialog up until OK, which
// brings back the rifle and its lock, and the reward then buys the rifle.
TEST(WeaponStoreTest, AVideoWatchedFromTheNotEnoughCashDialogLeavesTheDialogToOk) {
  Store s(600);
  LoadingScript::StartAdService();
  s.h.StepSeconds(2.5);
  s.Press("Tabs/DragonovTab");
  s.Press("BuyButton");
  ASSERT_TRUE(s.Shown(std::string(kStore) + "NotEnoughCash"));
  s.Press("NotEnoughCash/VideoButton");
  s.h.Step(2);
  ASSERT_EQ(s.h.store().GetInt(PrefKeys::totalcash), 800);
  EXPECT_EQ(s.store().totalCash, 800);
  EXPECT_TRUE(s.Shown(std::string(kStore) + "NotEnoughCash"));
  s.Press("NotEnoughCash/OkButton");
  EXPECT_TRUE(s.RifleShown("Dragonov"));
  EXPECT_TRUE(s.Shown(std::string(kStore) + "Locked"));
  s.Press("BuyButton");
  EXPECT_EQ(s.h.store().GetInt(PrefKeys::weapon(1)), 1);
  EXPECT_EQ(s.h.store().GetInt(PrefKeys::totalcash), 100);
}

}  // namespace
