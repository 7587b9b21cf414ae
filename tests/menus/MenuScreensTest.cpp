// The main menu's dialogs, the level selection's prompt and strip, the settings sliders and
// what a damaged save does to them, through taps and drags.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>

#include "MenuRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/io/Store.h"
#include "engine/services/AddressOpener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuScript.h"
#include "menus/WeaponSelectionScript.h"
#include "state/LevelSelectionTable.h"
#include "state/PrefKeys.h"
#include "ui/AboutPages.h"
#include "ui/DialogButton.h"
#include "ui/Scroller.h"
#include "ui/aboutUsScript.h"

namespace {
using menus::kLevels;
using menus::kMain;
using menus::kStrip;

int Exits(const engine::AdService& ads) {
  int n = 0;
  for (const auto& r : ads.Requests())
    n += r.kind == engine::AdService::RequestKind::ShowInterstitial && r.placement == 0;
  return n;
}

TEST(MainMenuTest, TheBackKeyOffersToQuitOncePerTwoSecondsAndNoGivesTheMenuBack) {
  menus::MenuRig m;
  m.Open();
  auto& ads = engine::AdService::Instance();
  m.p.PressKey(engine::Key::Escape);
  m.h.Step(1);
  EXPECT_TRUE(m.Shown("Menu/ExitDialog"));
  EXPECT_EQ(Exits(ads), 1);
  m.h.StepSeconds(1);
  m.p.PressKey(engine::Key::Escape);
  EXPECT_EQ(Exits(ads), 1);
  m.Tap("Menu/ExitDialog/NoButton");
  EXPECT_FALSE(m.Shown("Menu/ExitDialog"));
  EXPECT_TRUE(m.Get<DialogButton>(std::string(kMain) + "PlayButton").GetActive());
  m.h.StepSeconds(1.2);
  m.p.PressKey(engine::Key::Escape);
  m.h.Step(1);
  EXPECT_TRUE(m.Shown("Menu/ExitDialog"));
  m.Tap("Menu/ExitDialog/YesButton");
  EXPECT_TRUE(m.h.runtime().quitRequested);
}

// The key offers to quit from whichever panel is up, over its dialogs, but not from under the
// settings dialog, which is drawn over the whole menu.
TEST(MainMenuTest, TheBackKeyWaitsOnlyWhileTheSettingsOrAboutDialogIsUp) {
  menus::MenuRig m;
  m.Open();
  m.Tap(std::string(kMain) + "SettingsButton");
  m.p.PressKey(engine::Key::Escape);
  m.h.Step(1);
  EXPECT_FALSE(m.Shown("Menu/ExitDialog"));
  EXPECT_EQ(Exits(engine::AdService::Instance()), 0);
  m.p.Click("Menu/Dialogs/Settings/Panel/CloseButton");
  m.h.Step(2);
  m.Tap(std::string(kMain) + "PlayButton");
  ASSERT_EQ(m.Panel(), "level selection");
  m.p.PressKey(engine::Key::Escape);
  m.h.Step(1);
  EXPECT_TRUE(m.Shown("Menu/ExitDialog"));
  EXPECT_EQ(Exits(engine::AdService::Instance()), 1);
}

// Nothing the player does while an interstitial holds the game reaches the menu when it closes:
// the back key that closes it (which would offer to quit and show a second ad), a tap under it,
// a finger that went down as it opened and lifts after it, a key held across its end.
TEST(MainMenuTest, InputMadeUnderAnAdNeverReachesTheMenu) {
  using Ads = engine::AdService;
  const std::string slot = std::string(kMain) + "MissionSlot2";  // locked: it opens a dialog
  auto openAd = [](menus::MenuRig& m) {
    Ads::Instance().ShowInterstitial(0);
    m.h.Step(1);
    ASSERT_EQ(Ads::Instance().overlay(), Ads::Overlay::Interstitial);
  };
  auto waitItOut = [](menus::MenuRig& m) {
    m.h.StepSeconds(Ads::kInterstitialSeconds + 0.5);
    ASSERT_EQ(Ads::Instance().overlay(), Ads::Overlay::None);
  };
  struct Case {
    const char* what;
    std::function<void(menus::MenuRig&)> play;
  };
  const Case cases[] = {
      {"the back key closes it",
       [&](menus::MenuRig& m) {
         openAd(m);
         m.h.StepSeconds(Ads::kCloseActiveSeconds + 0.1);
         m.p.PressKey(engine::Key::Escape);
       }},
      {"a tap under it",
       [&](menus::MenuRig& m) {
         openAd(m);
         m.p.Click(slot);
         waitItOut(m);
       }},
      {"a finger down as it opens, lifted after it",
       [&](menus::MenuRig& m) {
         m.p.Press(slot);
         openAd(m);
         waitItOut(m);
         m.p.Release(slot);
       }},
      {"the back key held across its end",
       [&](menus::MenuRig& m) {
         openAd(m);
         m.p.KeyDown(engine::Key::Escape);
         waitItOut(m);
         m.p.KeyUp(engine::Key::Escape);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menus::MenuRig m;
    Ads::SetShowAds(true);  // an ad that covers the game
    m.Open();
    c.play(m);
    m.h.Step(3);
    Ads& ads = Ads::Instance();
    EXPECT_EQ(ads.overlay(), Ads::Overlay::None);
    EXPECT_FALSE(m.Shown("Menu/ExitDialog"));
    EXPECT_FALSE(m.Shown("Menu/LockedMissionDialog"));
    EXPECT_EQ(Exits(ads), 1) << "no second ad";
    // The menu answers what the player does after the ad.
    m.Tap(slot);
    EXPECT_TRUE(m.Shown("Menu/LockedMissionDialog"));
  }
}

TEST(MainMenuTest, ALockedHuntingGroundShowsItsDialogAndHoldsTheButtons) {
  menus::MenuRig m;
  m.Open();
  m.Tap(std::string(kMain) + "MissionSlot1");
  EXPECT_EQ(m.Get<MainMenuScript>("Menu").selectedMission.get(),
            &m.h.Object(std::string(kMain) + "MissionSlot1"));
  m.Tap(std::string(kMain) + "MissionSlot2");
  ASSERT_TRUE(m.Shown("Menu/LockedMissionDialog"));
  m.Tap(std::string(kMain) + "PlayButton");  // held while the dialog is up
  EXPECT_EQ(m.Panel(), "main menu");
  m.Tap("Menu/LockedMissionDialog/OkButton");
  EXPECT_FALSE(m.Shown("Menu/LockedMissionDialog"));
  m.Tap(std::string(kMain) + "PlayButton");
  EXPECT_EQ(m.Panel(), "level selection");
}

// The prompt comes at exactly five wins since it last showed, and not after a yes or a never.
TEST(LevelSelectionTest, TheRatePromptComesAtExactlyFive) {
  struct Case {
    int wins, rateUs;
    bool shown;
    int after;
  };
  for (const Case c :
       {Case{5, 0, true, 0}, Case{6, 0, false, 6}, Case{4, 0, false, 4}, Case{5, 1, false, 5}}) {
    SCOPED_TRACE(c.wins);
    menus::MenuRig m;
    m.h.store().SetInt(PrefKeys::rateUsValue, c.wins);
    m.h.store().SetInt(PrefKeys::rateUs, c.rateUs);
    m.Open();
    m.Tap(std::string(kMain) + "PlayButton");
    EXPECT_EQ(m.Shown(std::string(kLevels) + "RateDialog"), c.shown);
    EXPECT_EQ(m.h.store().GetInt(PrefKeys::rateUsValue), c.after);
    if (c.shown) {
      m.Tap(std::string(kLevels) + "RateDialog/NeverButton");
      EXPECT_FALSE(m.Shown(std::string(kLevels) + "RateDialog"));
      EXPECT_EQ(m.h.store().GetInt(PrefKeys::rateUsNever), 1);
      EXPECT_EQ(m.h.store().pendingChanges(), 0u);
    }
  }
}

// Where the strip sits and which missions are open and highlighted for what the save holds;
// damaged values below 1 count as 1, and the stored values are left as they were. The strip's
// positions are the code's, the buttons' places the menu scene's: each position shows the five
// missions of the highlighted one (the middle positions, as the game has always placed them, a
// little off centre).
TEST(LevelSelectionTest, TheStripAndTheHighlightFollowTheUnlockedMissions) {
  struct Case {
    int unlocked, next;
    float x;
    int highlighted, open;
  };
  // With every mission open the strip sits at its end (x: the scroller's end, in world units).
  const int all = LevelSelectionTable::kMissionCount;
  constexpr float kEnd = 1e9f;
  for (const Case c :
       {Case{all, all, kEnd, all, all}, Case{12, 12, 81, 12, 12}, Case{0, 0, 1893, 1, 1},
        Case{-3, 1, 1893, 1, 1}, Case{all + 15, all + 15, kEnd, all, all}}) {
    SCOPED_TRACE(c.unlocked);
    menus::MenuRig m;
    m.h.store().SetInt(PrefKeys::unlockedlevels, c.unlocked);
    m.h.store().SetInt(PrefKeys::nextlevel, c.next);
    m.Open();
    m.Tap(std::string(kMain) + "PlayButton");
    auto& level = m.Get<LevelSelection>("Menu/LevelSelection");
    const engine::Transform& strip =
        m.h.Object(std::string(kLevels) + "ScrollArea/Strip").transform();
    if (c.x == kEnd)
      EXPECT_NEAR(strip.position().x, Scroller::kMinX, 1e-4f);
    else
      EXPECT_FLOAT_EQ(strip.localPosition().x, c.x);
    EXPECT_EQ(level.selectedLevel.get(),
              &m.h.Object(std::string(kStrip) + "Level" + std::to_string(c.highlighted)));
    const int first = std::min((c.highlighted - 1) / 5 * 5 + 1, all - 4);
    for (int n = first; n < first + 5; ++n) {
      const float x = m.p.CenterOf(std::string(kStrip) + "Level" + std::to_string(n)).x;
      EXPECT_GT(x, 60) << n;
      EXPECT_LT(x, 1220) << n;
    }
    for (int n = 1; n <= LevelSelectionTable::kMissionCount; ++n)
      EXPECT_EQ(m.Child(std::string(kStrip) + "Level" + std::to_string(n), 1).activeSelf(),
                n <= c.open)
          << n;
    EXPECT_EQ(m.h.store().GetInt(PrefKeys::unlockedlevels), c.unlocked);
    EXPECT_EQ(m.p.TextOf(std::string(kLevels) + "Header/Counters/Rank"), FormatN0(c.unlocked));
    // Swipes to the left on the band below the buttons scroll the strip to its end and no
    // further: the last missions show.
    const float y =
        m.p.CenterOf(std::string(kStrip) + "Level" + std::to_string(c.highlighted)).y - 110;
    for (int i = 0; i < 5; ++i) {
      m.p.Drag({1100, y}, {40, y}, 10);
      m.h.Step(2);
    }
    EXPECT_NEAR(m.h.Object(std::string(kLevels) + "ScrollArea/Strip").transform().position().x,
                Scroller::kMinX, 1e-4f);
    const int lastMiddle = all - 2;
    EXPECT_NEAR(m.p.CenterOf(std::string(kStrip) + "Level" + std::to_string(lastMiddle)).x, 640, 4);
  }
}

// Every level button shows its own mission's number and the table's reward, open or locked as
// the save says; choosing an open one puts the table's objective and reward on the card, a
// locked one brings the locked-mission dialog.
TEST(LevelSelectionTest, EveryMissionShowsWhatTheTableSays) {
  using T = LevelSelectionTable;
  const int unlocked = T::kMissionCount / 2;
  menus::MenuRig m;
  m.h.store().SetInt(PrefKeys::unlockedlevels, unlocked);
  m.h.store().SetInt(PrefKeys::nextlevel, unlocked);
  m.Open();
  m.Tap(std::string(kMain) + "PlayButton");
  auto& level = m.Get<LevelSelection>("Menu/LevelSelection");
  ASSERT_EQ(level.starsList.size(), static_cast<std::size_t>(T::kMissionCount));
  for (int n = 1; n <= T::kMissionCount; ++n) {
    SCOPED_TRACE(n);
    const std::string button = std::string(kStrip) + "Level" + std::to_string(n);
    const std::string reward = std::to_string(T::missionPrice[n - 1]);
    EXPECT_EQ(m.p.TextOf(button + "/Open/Number"), std::to_string(n));
    EXPECT_EQ(m.p.TextOf(button + "/Open/Reward"), reward);
    EXPECT_EQ(m.p.TextOf(button + "/Lock/Number"), std::to_string(n));
    const bool open = n <= unlocked;
    EXPECT_EQ(m.Child(button, 1).activeSelf(), open);
    EXPECT_EQ(m.Child(button, 2).activeSelf(), !open);
    // Most buttons are off screen here: the button's own click, as a tap on it would send.
    level.onLevelClickedEventListener(&m.h.Object(button));
    m.h.Step(1);
    EXPECT_EQ(m.Shown(std::string(kLevels) + "LockedDialog"), !open);
    if (open) {
      EXPECT_EQ(m.p.TextOf(std::string(kLevels) + "Objective"), T::missionObjectives[n - 1]);
      EXPECT_EQ(m.p.TextOf(std::string(kLevels) + "Reward"), reward);
    } else {
      m.Tap(std::string(kLevels) + "LockedDialog/OkButton");
    }
  }
}

// A drag that starts on a tile scrolls the strip and clicks nothing; the wheel scrolls by one
// tile a notch; a tap is still a tap.
TEST(LevelSelectionTest, DraggingOverTheTilesScrollsWithoutClickingAndTheWheelScrollsToo) {
  menus::MenuRig m;
  m.Open();
  m.Tap(std::string(kMain) + "PlayButton");
  auto strip = [&] {
    return m.h.Object(std::string(kLevels) + "ScrollArea/Strip").transform().position().x;
  };
  const float before = strip();
  const engine::Vec2 locked = m.p.CenterOf(std::string(kStrip) + "Level5");
  m.p.Drag(locked, locked - engine::Vec2(300, 0), 10);
  m.h.Step(2);
  EXPECT_NEAR(strip(), before - 300 / 720.0f * 0.64f, 1e-3f);
  EXPECT_FALSE(m.Shown(std::string(kLevels) + "LockedDialog"));
  EXPECT_EQ(m.h.Object(std::string(kStrip) + "Level5").transform().localScale().x, 5.0f);
  m.p.Scroll(-2);
  m.h.Step(1);
  EXPECT_NEAR(strip(), before - 300 / 720.0f * 0.64f - 2 * Scroller::kWheelStep, 1e-3f);
  m.p.Scroll(50);
  m.h.Step(1);
  EXPECT_NEAR(strip(), Scroller::kMaxX, 1e-5f);
  m.Tap(std::string(kStrip) + "Level2");
  EXPECT_TRUE(m.Shown(std::string(kLevels) + "LockedDialog"));
}

TEST(LevelSelectionTest, ALockedMissionShowsItsDialogAndPlayLoadsNothingWhileItIsUp) {
  menus::MenuRig m;
  m.Open();
  m.Tap(std::string(kMain) + "PlayButton");
  m.Tap(std::string(kStrip) + "Level3");
  ASSERT_TRUE(m.Shown(std::string(kLevels) + "LockedDialog"));
  // The dialog covers the play button; its handler, reached anyway, asks for the ad first and
  // loads nothing.
  m.Tap(std::string(kLevels) + "PlayButton");
  const auto before = engine::AdService::Instance().Requests().size();
  m.Get<LevelSelection>("Menu/LevelSelection").playButton_OnClickListener(nullptr);
  m.h.Step(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
  EXPECT_EQ(engine::AdService::Instance().Requests().size(), before + 1);
  EXPECT_EQ(engine::AdService::Instance().Requests().back().placement, 5);
  m.Tap(std::string(kLevels) + "LockedDialog/OkButton");
  EXPECT_EQ(m.p.TextOf(std::string(kLevels) + "Objective"), "Kill 1 Deer");
}

// The sliders start at the stored volumes, store what they are moved to and act at once; a
// stored volume outside 0..1 plays as the nearest end and is left as it is until the dialog is
// opened.
TEST(SettingsTest, TheSlidersPersistAndMusicAtZeroIsSilent) {
  support::TempDir data;
  {
    menus::MenuRig m({.dataDir = data.path()});
    m.Open();
    m.Tap(std::string(kMain) + "SettingsButton");
    ASSERT_TRUE(m.Shown("Menu/Dialogs/Settings"));
    auto& music = m.Get<engine::Slider>("Menu/Dialogs/Settings/Panel/MusicSlider");
    EXPECT_FLOAT_EQ(music.value, 0.6f);
    EXPECT_FLOAT_EQ(m.h.store().GetFloat(PrefKeys::Music), 0.6f);
    const engine::Vec2 handle = m.p.CenterOf("Menu/Dialogs/Settings/Panel/MusicSlider/Handle");
    m.p.Drag(handle, handle - engine::Vec2(600, 0), 8);
    EXPECT_FLOAT_EQ(music.value, 0);
    EXPECT_FLOAT_EQ(m.h.store().GetFloat(PrefKeys::Music), 0);
    EXPECT_FLOAT_EQ(m.Get<engine::AudioSource>("Menu/Music").EffectiveVolume(), 0);
    EXPECT_FLOAT_EQ(m.Get<engine::AudioSource>("Menu/Ambience").EffectiveVolume(), 0);
    EXPECT_FLOAT_EQ(m.Get<engine::AudioSource>("Menu/ButtonSound").volume, 0.6f);
    m.p.Click("Menu/Dialogs/Settings/Panel/CloseButton");
    EXPECT_FALSE(m.Shown("Menu/Dialogs/Settings"));
    EXPECT_TRUE(m.Shown(std::string(kMain) + "PlayButton"));
    EXPECT_TRUE(m.Shown("Menu/MainMenu/ScoreHUD"));
    m.h.store().Save();  // what quitting does
  }
  menus::MenuRig again({.dataDir = data.path()});
  again.Open();
  EXPECT_FLOAT_EQ(again.Get<engine::AudioSource>("Menu/Music").volume, 0);
  EXPECT_FLOAT_EQ(again.Get<engine::AudioSource>("Menu/ButtonSound").volume, 0.6f);
}

TEST(SettingsTest, DamagedVolumesAndRifleIndexPlayAsTheNearestValidValue) {
  struct Case {
    float music, sound;
    int weapon;
    float heardMusic, heardSound;
    const char* rifle;
  };
  for (const Case c : {Case{3.5f, -1, 7, 1, 0, "Mini"}, Case{-0.2f, 9, -2, 0, 1, "Rifle"}}) {
    SCOPED_TRACE(c.weapon);
    menus::MenuRig m;
    m.h.store().SetFloat(PrefKeys::Music, c.music);
    m.h.store().SetFloat(PrefKeys::Sound, c.sound);
    m.h.store().SetInt(PrefKeys::selectedWeapon, c.weapon);
    m.Open();
    EXPECT_FLOAT_EQ(m.Get<engine::AudioSource>("Menu/Music").volume, c.heardMusic);
    EXPECT_FLOAT_EQ(m.Get<engine::AudioSource>("Menu/ButtonSound").volume, c.heardSound);
    m.Tap(std::string(kMain) + "StoreButton");
    EXPECT_TRUE(m.Shown(std::string(menus::kStore) + "Display/Rifles/" + c.rifle));
    m.Tap(std::string(menus::kStore) + "BackButton");
    EXPECT_EQ(GameConstants::SelectedWeaponName, c.rifle);
    EXPECT_EQ(m.h.store().GetInt(PrefKeys::selectedWeapon), c.weapon);
    EXPECT_FLOAT_EQ(m.h.store().GetFloat(PrefKeys::Music), c.music);
  }
}

}  // namespace

namespace {

// The about dialog opens the configured pages and leaves the menu usable when it closes; while a
// dialog of the canvas is up, the world-space buttons under it cannot be pressed through it.
TEST(AboutTest, PagesOpenTheConfiguredAddressesAndTheMenuComesBack) {
  menus::MenuRig m;
  m.Open();
  engine::AddressOpener::ClearOpened();
  m.Tap(std::string(kMain) + "MoreButton");
  ASSERT_TRUE(m.Shown("Menu/Dialogs/About"));
  EXPECT_FALSE(m.Shown(std::string(kMain) + "PlayButton"));
  m.p.Click("Menu/Dialogs/About/Panel/PrivacyButton");
  m.p.Click("Menu/Dialogs/About/Panel/Promotion3");
  // The main menu's own privacy button sits under the dialog's dim.
  m.Tap("Menu/PrivacyPolicyButton");
  ASSERT_EQ(engine::AddressOpener::Opened().size(), 2u);
  EXPECT_EQ(engine::AddressOpener::Opened()[0], AboutPages::Get().privacyPolicy.address);
  EXPECT_EQ(engine::AddressOpener::Opened()[1], AboutPages::Get().promotions[2].address);
  EXPECT_FALSE(AboutPages::Get().privacyPolicy.address.empty());
  m.p.Click("Menu/Dialogs/About/Panel/CloseButton");
  m.h.Step(2);
  EXPECT_FALSE(m.Shown("Menu/Dialogs/About"));
  m.Tap(std::string(kMain) + "PlayButton");
  EXPECT_EQ(m.Panel(), "level selection");
}

// Every page button says which page it opens, by the name the pages file gives it, and opens
// that page; none is a placeholder or a service that has closed.
TEST(AboutTest, EachPageButtonShowsItsPagesLabelAndOpensThatPage) {
  menus::MenuRig m;
  m.Open();
  m.Tap(std::string(kMain) + "MoreButton");
  ASSERT_TRUE(m.Shown("Menu/Dialogs/About"));
  const auto pages = AboutPages::Get().InButtonOrder();
  const auto& labels = m.Get<aboutUsScript>("Menu/Dialogs/About").pageLabels;
  ASSERT_EQ(labels.size(), pages.size());
  const std::regex placeholder("GAME *[0-9]+|GOOGLE.*|G\\+|TWITTER", std::regex::icase);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ASSERT_TRUE(labels[i]) << i;
    const std::string& shown = labels[i]->text;
    EXPECT_FALSE(pages[i]->label.empty()) << i;
    EXPECT_EQ(shown, pages[i]->label) << i;
    EXPECT_FALSE(std::regex_match(shown, placeholder)) << shown;
    engine::AddressOpener::ClearOpened();
    auto* button = labels[i]
                       ->gameObject()
                       .transform()
                       .parent()
                       ->gameObject()
                       .GetComponent<engine::RectTransform>();
    ASSERT_NE(button, nullptr);
    m.p.Tap(button->screenRect().center());
    ASSERT_EQ(engine::AddressOpener::Opened().size(), 1u) << shown;
    EXPECT_EQ(engine::AddressOpener::Opened()[0], pages[i]->address) << shown;
  }
}

}  // namespace
