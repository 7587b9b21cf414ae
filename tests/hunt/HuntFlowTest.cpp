// The hunt played through its scene: set-up per mission, the objective screen, pause and its
// ads, the mission clock, shots and kill counting, the slow-motion bullet and the mission's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ads/AdsUtility.h"
#include "controls/DemoSlider.h"
#include "controls/SliderController.h"
#include "controls/TouchScriptNavy.h"
#include "engine/anim/Animation.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScreenOrientation.h"
#include "engine/core/Time.h"
#include "engine/fps/Weapon.h"
#include "engine/io/Store.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hunt/Bullet.h"
#include "hunt/EdgeCue.h"
#include "hunt/FPS.h"
#include "hunt/GameOverDialog.h"
#include "hunt/Timer.h"
#include "state/GameConstants.h"
#include "state/GameSettings.h"
#include "state/PrefKeys.h"
#include "support/Harness.h"
#include "support/Player.h"
#include "targets/Enemy.h"

namespace {

using engine::AdService;
const std::string kDialog = "Hunt/Dialogs/GameOverDialog/Panel/";

class HuntFlow : public ::testing::Test {
 protected:
  support::Harness h;
  support::Player p{h};
  int animals_ = 0;
  std::size_t eventsMark_ = 0, adsMark_ = 0;

  void SetUp() override {
    AdsUtility::RestoreDefaults();
    AdService::SetShowAds(false);
  }
  void TearDown() override { AdService::SetShowAds(true); }

  void Start(int level, const std::string& rifle = "Rifle") {
    GameConstants::levelNo = level;
    GameConstants::SelectedWeaponName = rifle;
    h.LoadScene("HuntTest");
    h.Step(2);
  }
  void Begin() {
    p.Click("Hunt/Dialogs/ObjectiveDialog/Panel/BeginButton");
    h.Step();
  }
  FPS& fps() { return *FPS::Find(); }
  std::string Text(const std::string& path) { return h.Get<engine::Text>(path).text; }
  std::string Clock() { return Text("Hunt/HUD/TopLeft/TimeBarBG/Time"); }

  // A standing animal in front of the rifle with a head and a body collider.
  Enemy& Animal(const std::string& name = "Deer1", engine::Vec3 at = {0, 0, 30}) {
    engine::Scene& s = h.scene();
    auto* root = s.CreateObject(name);
    root->SetActive(false);
    root->transform().SetPosition(at);
    auto* enemy = root->AddComponent<Enemy>();
    enemy->currentAnimation_ = Enemy::CurrentAnimation::Idle;
    auto* model = s.CreateObject("Model", &root->transform());
    model->AddComponent<engine::Animation>();
    auto* body = model->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    for (const char* part : {"DeerHeadCollider", "DeerBodyCollider"}) {
      auto* c = s.CreateObject(part, &model->transform());
      c->tag = "DeerCollider";
      c->transform().SetLocalPosition({0, part[4] == 'H' ? 1.6f : 1.0f, 0});
      c->AddComponent<engine::BoxCollider>()->size = {0.6f, 0.5f, 0.6f};
    }
    root->SetActive(true);
    h.Step();
    return *enemy;
  }
  engine::RaycastHit HitOn(Enemy& e, const char* part) {
    engine::RaycastHit hit;
    hit.collider = e.transform()
                       .Find(std::string("Model/") + part)
                       ->gameObject()
                       .GetComponent<engine::BoxCollider>();
    hit.distance = 30;
    return hit;
  }
  // A fresh animal at `at` killed outright by one hit on `part` (or, for the final kill, sent
  // the slow-motion bullet).
  Enemy& Kill(const char* part, engine::Vec3 at = {0, 0, 12}) {
    Enemy& e = Animal("Deer" + std::to_string(++animals_), at);
    GameConstants::SelectedWeaponKillPower = 5;
    fps().HitDeer(HitOn(e, part));
    return e;
  }
  // Design events and ad requests since `Mark()`.
  void Mark() {
    eventsMark_ = engine::Analytics::Instance()->Events().size();
    adsMark_ = AdRequests().size();
  }
  int Events(const std::string& name) {
    const auto& all = engine::Analytics::Instance()->Events();
    return static_cast<int>(std::count_if(all.begin() + static_cast<std::ptrdiff_t>(eventsMark_),
                                          all.end(),
                                          [&](const auto& e) { return e.name == name; }));
  }
  int AdCount(AdService::RequestKind kind, int placement) {
    const auto all = AdRequests();
    return static_cast<int>(std::count(all.begin() + static_cast<std::ptrdiff_t>(adsMark_),
                                       all.end(), std::make_pair(kind, placement)));
  }
  std::vector<std::pair<AdService::RequestKind, int>> AdRequests() {
    std::vector<std::pair<AdService::RequestKind, int>> out;
    for (const auto& r : AdService::Instance().Requests())
      if (r.kind == AdService::RequestKind::ShowInterstitial ||
          r.kind == AdService::RequestKind::ShowBanner)
        out.emplace_back(r.kind, r.placement);
    return out;
  }
};

TEST_F(HuntFlow, SetUpFollowsTheMissionRow) {
  struct Row {
    int level;
    const char* kills;
    const char* objective;
    const char* reward;
    const char* timeRule = nullptr;  // the completion time on the card, where it can fail
  };
  for (const Row& r : {Row{1, "0/1", "Kill 1 Deer", "100"}, Row{3, "0/3", "Kill 3 Cheetah", "120"},
                       Row{11, "0/10", "Kill 10 Buffalos", "200", "Make every kill within 1:30"},
                       Row{12, "0/12", "Kill 12 Hippos", "210"},  // completion time = limit
                       Row{13, "0/5", "Kill 5 Cheetah with Headshot", "220"},
                       Row{18, "0/4", "Kill 4 Deer while Jumping", "270"},
                       Row{25, "0/8", "Kill 8 Deer with Headshots in a Row", "340"}}) {
    engine::ScreenOrientation::Request(engine::Orientation::Portrait);
    Start(r.level);
    EXPECT_EQ(engine::ScreenOrientation::requested(), engine::Orientation::LandscapeLeft);
    EXPECT_EQ(Text("Hunt/HUD/TopRight/KillPanel/Kills"), r.kills) << r.level;
    EXPECT_EQ(Text("Hunt/Dialogs/ObjectiveDialog/Panel/Objective"), r.objective);
    EXPECT_EQ(Text("Hunt/Dialogs/ObjectiveDialog/Panel/Reward"), r.reward);
    const std::string rule = "Hunt/Dialogs/ObjectiveDialog/Panel/TimeRule";
    EXPECT_EQ(h.Object(rule).activeInHierarchy(), r.timeRule != nullptr) << r.level;
    if (r.timeRule) {
      EXPECT_EQ(Text(rule), r.timeRule);
    }
    EXPECT_EQ(Text(kDialog + "CompleteStuff/Objective"), r.objective);
    EXPECT_TRUE(GameConstants::isGamePaused && !GameConstants::isFireEnabled &&
                GameConstants::isShowingObjective);
    EXPECT_FALSE(h.Object("Hunt/HUD/PauseButton").activeSelf());
    // The clock shows nothing until play begins: no other mission's limit behind the objective.
    EXPECT_FALSE(h.Object("Hunt/HUD/TopLeft/TimeBarBG/Time").activeInHierarchy());
  }
}

// The objective line sits in the gap between the clock and the counters on phones of every
// shape, so the longest objective never runs under them (it wraps inside the gap instead).
TEST_F(HuntFlow, TheObjectiveLineStaysBetweenTheClockAndTheCounters) {
  Start(25);
  auto rect = [&](const std::string& path) {
    return h.Get<engine::RectTransform>("Hunt/HUD/" + path).screenRect();
  };
  for (engine::Vec2 size :
       {engine::Vec2{1280, 720}, engine::Vec2{960, 640}, engine::Vec2{2400, 1080}}) {
    engine::Runtime::Current().screenSize = size;
    h.Step();
    const engine::Rect2 line = rect("ObjectiveLine"), clock = rect("TopLeft/TimeBarBG"),
                        kills = rect("TopRight/KillPanel");
    EXPECT_GE(line.x, clock.x + clock.w) << size.x;
    EXPECT_LE(line.x + line.w, kills.x) << size.x;
  }
}

// The rounds left have a place of their own beside the weapon buttons, never over a rim.
TEST_F(HuntFlow, TheMagazineCountStaysClearOfTheWeaponButtons) {
  Start(1);
  Begin();
  auto rect = [&](const std::string& path) {
    return h.Get<engine::RectTransform>("Hunt/HUD/WeaponControls/" + path).screenRect();
  };
  auto apart = [](const engine::Rect2& a, const engine::Rect2& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
  };
  for (engine::Vec2 size :
       {engine::Vec2{1280, 720}, engine::Vec2{800, 600}, engine::Vec2{2400, 1080}}) {
    engine::Runtime::Current().screenSize = size;
    h.Step();
    const engine::Rect2 count = rect("Magazine");
    for (const char* button : {"FireButton", "ReloadButton", "ZoomButton"})
      EXPECT_TRUE(apart(count, rect(button))) << button << " at " << size.x << "x" << size.y;
  }
}

TEST_F(HuntFlow, BeginStartsPlayOnceAndTheClockCountsOnlyActivePlay) {
  Start(1);
  h.StepSeconds(3);  // on the objective screen: not counted
  EXPECT_FALSE(fps().gameTimer->isStarted && !fps().gameTimer->isPaused);
  Begin();
  fps().BeginButton_OnClick(
      nullptr);  // a second press does nothing (the clock is not resumed twice)
  EXPECT_FALSE(GameConstants::isGamePaused);
  EXPECT_TRUE(GameConstants::isFireEnabled);
  EXPECT_TRUE(h.Object("Hunt/HUD/WeaponControls").activeSelf());
  EXPECT_TRUE(h.Object("Hunt/HUD/TopLeft/TimeBarBG/Time").activeInHierarchy());
  EXPECT_EQ(Clock(), "0:45");
  h.StepSeconds(10);
  EXPECT_EQ(Clock(), "0:35");
  // A pause of 5 s is left out of the limit.
  p.Click("Hunt/HUD/PauseButton");
  h.StepSeconds(5);
  EXPECT_EQ(Clock(), "0:35");
  p.Click("Hunt/Dialogs/PauseDialog/Panel/ResumeButton");
  ASSERT_TRUE(h.StepUntil([] { return GameConstants::isGameOver; }, 40));
  EXPECT_NEAR(fps().gameTimer->GetElapsedSeconds(), 45, 0.05);
  EXPECT_EQ(Text(kDialog + "FailStuff/Objective"), "Time's Up !");
  EXPECT_EQ(Text(kDialog + "Heading"), "LEVEL FAIL");
  EXPECT_TRUE(h.Object(kDialog + "FailStuff").activeInHierarchy());
}

TEST_F(HuntFlow, OnlyTheChosenRifleTakesPartAndTheZoomButtonTogglesTheSlider) {
  Start(1, "MK11");
  for (const char* rifle : {"Rifle", "Dragonov", "Hawk", "MK11", "Mini"})
    EXPECT_EQ(h.Object(std::string("Hunt/PlayerRig/View/") + rifle).activeSelf(),
              std::string(rifle) == "MK11")
        << rifle;
  Begin();
  engine::GameObject& slider = h.Object("Hunt/HUD/ZoomSlider");
  const bool shown = slider.activeSelf();
  p.Click("Hunt/HUD/WeaponControls/ZoomButton");
  EXPECT_NE(slider.activeSelf(), shown);
  p.Click("Hunt/HUD/WeaponControls/ZoomButton");
  EXPECT_EQ(slider.activeSelf(), shown);
}

TEST_F(HuntFlow, TheRifleShootsOnlyInActivePlay) {
  Start(1);
  auto& weapon = h.Get<engine::Weapon>("Hunt/PlayerRig/View/Rifle");
  const int full = weapon.bulletsLeft;
  p.Press("Hunt/HUD/WeaponControls/FireButton");  // hidden on the objective screen: no press
  h.Step(10);
  EXPECT_EQ(weapon.bulletsLeft, full);
  p.Release("Hunt/HUD/WeaponControls/FireButton");
  Begin();
  p.Press("Hunt/HUD/WeaponControls/FireButton");
  h.Step(2);
  EXPECT_EQ(weapon.bulletsLeft, full - 1);
  EXPECT_EQ(Text("Hunt/HUD/WeaponControls/Magazine"),
            std::to_string(full - 1) + "/" + std::to_string(full));
  // Paused, the held button fires no more.
  GameConstants::isGamePaused = true;
  h.StepSeconds(2);
  EXPECT_EQ(weapon.bulletsLeft, full - 1);
  GameConstants::isGamePaused = false;
  p.Release("Hunt/HUD/WeaponControls/FireButton");
}

TEST_F(HuntFlow, ALimitOfWholeMinutesShowsSixtySecondsFirst) {
  Start(5);
  Begin();
  EXPECT_EQ(Clock(), "1:60");
  h.StepSeconds(1.02);
  EXPECT_EQ(Clock(), "1:59");
}

TEST_F(HuntFlow, PauseIsIgnoredOnTheObjectiveScreenAndEveryOtherPauseAsksForAnAd) {
  Start(1);
  fps().PauseButton_OnClick(nullptr);
  EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::AdCountPause), 0);
  p.PressKey(engine::Key::Escape);  // the back key does nothing before begin either
  h.Step();
  EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::AdCountPause), 0);
  Begin();
  for (int i = 0; i < 4; ++i) {
    p.Click("Hunt/HUD/PauseButton");
    EXPECT_TRUE(GameConstants::isGamePaused);
    EXPECT_TRUE(h.Object("Hunt/Dialogs/PauseDialog").activeSelf());
    p.Click("Hunt/Dialogs/PauseDialog/Panel/ResumeButton");
    EXPECT_FALSE(GameConstants::isGamePaused);
  }
  EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::AdCountPause), 4);
  using K = AdService::RequestKind;
  EXPECT_EQ(AdRequests(),
            (std::vector<std::pair<K, int>>{{K::ShowInterstitial, 3}, {K::ShowInterstitial, 3}}));
}

TEST_F(HuntFlow, KillsCountByObjectiveKind) {
  // A head kill on a kills mission counts once and is a headshot.
  Start(2);
  Begin();
  Enemy& a = Animal();
  GameConstants::SelectedWeaponKillPower = 5;
  fps().HitDeer(HitOn(a, "DeerHeadCollider"));
  EXPECT_TRUE(a.isHit);
  EXPECT_EQ(fps().normalKills, 1);
  EXPECT_EQ(fps().totalHeadshots, 1);
  EXPECT_EQ(Text("Hunt/HUD/TopRight/KillPanel/Kills"), "1/2");
  EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::isHeadShot), 1);
  // A second shot at a finished animal changes nothing but the hit-zone key.
  fps().HitDeer(HitOn(a, "DeerBodyCollider"));
  EXPECT_EQ(fps().normalKills, 1);
  EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::isHeadShot), 0);

  // Headshots mission: a body kill kills but does not count.
  Start(13);
  Begin();
  Enemy& b = Animal();
  fps().HitDeer(HitOn(b, "DeerBodyCollider"));
  EXPECT_TRUE(b.isHit);
  EXPECT_EQ(fps().headshotKill, 5);
  EXPECT_EQ(fps().totalHeadshots, 0);
  EXPECT_EQ(Text("Hunt/HUD/TopRight/KillPanel/Kills"), "0/5");

  // Jump mission: only a kill during "Jump" counts.
  Start(18);
  Begin();
  Enemy& c = Animal("Deer1");
  fps().HitDeer(HitOn(c, "DeerBodyCollider"));
  EXPECT_EQ(fps().jumpKill, 4);
  Enemy& d = Animal("Deer2");
  d.animationName = "Jump";
  fps().HitDeer(HitOn(d, "DeerBodyCollider"));
  EXPECT_EQ(fps().jumpKill, 3);
}

// A body hit is two damage steps, a head hit four: the same rifle that leaves an animal standing
// at 0 with a body hit kills it with a head hit.
TEST_F(HuntFlow, AHitThatLeavesHealthAtZeroDoesNotKillAndTheHeadTakesTwoStepsMore) {
  Start(1);
  Begin();
  Enemy& a = Animal();
  GameConstants::SelectedWeaponKillPower = 3;  // two steps: 6 -> 0
  fps().HitDeer(HitOn(a, "DeerBodyCollider"));
  EXPECT_FALSE(a.isHit);
  EXPECT_EQ(a.GetHealth(), 0);
  EXPECT_EQ(fps().normalKills, 1);
  Enemy& b = Animal("Deer2", {4, 0, 30});
  fps().HitDeer(HitOn(b, "DeerHeadCollider"));  // four steps: 6 -> -6
  EXPECT_EQ(b.GetHealth(), -6);
  EXPECT_EQ(fps().normalKills, 0) << "the head hit is the mission's kill";
}

TEST_F(HuntFlow, ABodyKillBreaksTheHeadshotRowAndTheMissionFailsTwoSecondsLater) {
  Start(25);
  Begin();
  Enemy& a = Animal();
  fps().HitDeer(HitOn(a, "DeerBodyCollider"));
  EXPECT_TRUE(a.isHit);  // the animal dies at once
  EXPECT_FALSE(GameConstants::isGameOver);
  h.StepSeconds(1.9);
  EXPECT_FALSE(GameConstants::isGameOver);
  h.StepSeconds(0.2);
  EXPECT_TRUE(GameConstants::isGameOver);
  EXPECT_EQ(Text(kDialog + "FailStuff/Objective"), "Headshots in a row failed.");
}

TEST_F(HuntFlow, TheFinalKillFliesTheBulletWhichStrikesAndHandsOverTwoSecondsLater) {
  Start(1);
  Begin();
  Enemy& a = Animal("Deer1", {0, 0, 12});
  // Aim from the muzzle: the final kill launches the bullet instead of killing at once.
  fps().HitDeer(HitOn(a, "DeerBodyCollider"));
  EXPECT_FALSE(a.isHit);
  EXPECT_TRUE(GameConstants::isSlowMotionBullet);
  EXPECT_FALSE(GameConstants::isFireEnabled);
  Bullet* b = h.scene().FindObjectOfType<Bullet>();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->transform().GetChild(1)->gameObject().activeSelf());
  // Paused, the bullet hangs still and does not speed up.
  h.StepSeconds(0.2);
  const float speed = b->speed;
  GameConstants::isGamePaused = true;
  const engine::Vec3 where = b->transform().position();
  h.StepSeconds(0.5);
  EXPECT_EQ(b->speed, speed);
  EXPECT_LT(glm::length(b->transform().position() - where), 0.05f);
  GameConstants::isGamePaused = false;
  ASSERT_TRUE(h.StepUntil([&] { return a.isHit; }, 10));
  EXPECT_TRUE(a.isHitInHead);
  EXPECT_FALSE(GameConstants::isGameOver);
  // Struck, the bullet is gone from view, its camera stays, and the rising text is white.
  h.Step();
  EXPECT_TRUE(b->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true).empty());
  EXPECT_NE(b->gameObject().GetComponentInChildren<engine::Camera>(), nullptr);
  const engine::TextMesh& text =
      *h.scene().Find("HeadshotText", true)->GetComponent<engine::TextMesh>();
  EXPECT_EQ(glm::vec3(text.color.r, text.color.g, text.color.b), glm::vec3(1, 1, 1));
  h.StepSeconds(1.9);
  EXPECT_FLOAT_EQ(text.color.a, 1.0f);  // faded in while it rises
  EXPECT_FALSE(GameConstants::isGameOver);
  h.StepSeconds(0.2);
  EXPECT_TRUE(GameConstants::isGameOver);
  EXPECT_TRUE(GameConstants::isFireEnabled);
  EXPECT_EQ(Text(kDialog + "Heading"), "LEVEL COMPLETE");
  // What a first win writes.
  engine::Store stored(h.dataDir());
  EXPECT_EQ(stored.GetInt(PrefKeys::totalcash), 100);
  EXPECT_EQ(stored.GetInt(PrefKeys::unlockedlevels), 2);
  EXPECT_EQ(stored.GetInt(PrefKeys::nextlevel), 2);
  EXPECT_EQ(stored.GetInt(PrefKeys::rateUsValue), 1);
  EXPECT_EQ(GameConstants::totalCash, 100);
  // Ads: banner 7, banner 6, and a second later interstitial 2.
  using K = AdService::RequestKind;
  EXPECT_EQ(AdRequests(), (std::vector<std::pair<K, int>>{{K::ShowBanner, 7}, {K::ShowBanner, 6}}));
  h.StepSeconds(1.05);
  EXPECT_EQ(AdRequests().back(), std::make_pair(K::ShowInterstitial, 2));
  EXPECT_EQ(h.scene().FindObjectOfType<Bullet>(true), nullptr);
}

TEST_F(HuntFlow, ALongShotStillStrikes) {
  // Far away the bullet covers more than its 2-unit strike window in one step; it must not fly
  // past and swing about the animal for ever.
  Start(1);
  Begin();
  Enemy& a = Animal("Deer1", {0, 0, 1000});
  fps().HitDeer(HitOn(a, "DeerBodyCollider"));
  ASSERT_NE(h.scene().FindObjectOfType<Bullet>(), nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return a.isHit; }, 30));
  h.StepSeconds(2.1);
  EXPECT_EQ(Text(kDialog + "Heading"), "LEVEL COMPLETE");
}

// The end-of-mission banner shows over the results; the next attempt starts without it.
TEST_F(HuntFlow, TheEndOfMissionBannerGoesWithItsScreen) {
  AdsUtility::SetBannerViews();
  const AdService& ads = AdService::Instance();
  Start(1);
  Begin();
  fps().MissionSuccessfull();
  EXPECT_EQ(ads.BannerIn(*AdsUtility::bannerView), 6);
  p.Click(kDialog + "CompleteStuff/RestartButton");
  h.Step(2);
  EXPECT_TRUE(GameConstants::isShowingObjective);
  EXPECT_EQ(ads.BannerIn(*AdsUtility::bannerView), -1);
}

TEST_F(HuntFlow, CompletionTimeAndRequiredRifle) {
  // Mission 11: the tenth kill with 29 s left loses, with 30 s left wins.
  for (int left : {29, 30}) {
    Start(11);
    Begin();
    fps().normalKills = 1;
    h.StepSeconds(120 - left + 0.5);
    fps().seconds = fps().gameTimer->GetElapsedTime();
    EXPECT_EQ(fps().checkMissionTime(), left < 30) << left;
  }
  // Mission 16 won with the Hawk: no reward, shown as a loss 2 s later.
  Start(16, "Hawk");
  Begin();
  GameConstants::totalCash = 50;
  fps().MissionSuccessfull();
  EXPECT_TRUE(GameConstants::isGameOver);
  EXPECT_FALSE(GameConstants::isGameStarted);
  EXPECT_FALSE(h.Object("Hunt/Dialogs/GameOverDialog").activeSelf());
  h.StepSeconds(2.05);
  EXPECT_EQ(Text(kDialog + "FailStuff/Objective"), "Unable to clear with required weapon");
  EXPECT_EQ(Text(kDialog + "Total"), "50");
  EXPECT_EQ(GameConstants::totalCash, 50);
}

TEST_F(HuntFlow, TheRewardCountsUpOneStepPerFrame) {
  Start(6);  // reward 150
  Begin();
  GameOverDialog& d = h.Get<GameOverDialog>("Hunt/Dialogs/GameOverDialog");
  fps().MissionSuccessfull();
  std::vector<std::string> shown{Text(kDialog + "CompleteStuff/Reward")};
  for (int i = 0; i < 14; ++i) {
    h.Step();
    shown.push_back(Text(kDialog + "CompleteStuff/Reward"));
  }
  const std::vector<std::string> want = {"0",   "0",   "15",  "30",  "45",  "60",  "75", "90",
                                         "105", "120", "135", "150", "150", "150", "150"};
  EXPECT_EQ(shown, want);
  EXPECT_EQ(d.counter, 11);
  h.StepSeconds(3);
  EXPECT_EQ(Text(kDialog + "Total"), std::to_string(GameConstants::totalCash));
}

TEST_F(HuntFlow, TheResultsDialogReadsWholeNumbersAndKeepsItsValueOtherwise) {
  Start(1);
  GameOverDialog& d = h.Get<GameOverDialog>("Hunt/Dialogs/GameOverDialog");
  d.SetRewardValue("250");
  d.SetTotalPoints("1200");
  EXPECT_EQ(d.GivenRewards, 250);
  EXPECT_EQ(d.TotalScore, 1200);
  for (const char* bad : {"", "12a", "abc", "99999999999"}) {
    d.SetRewardValue(bad);
    d.SetTotalPoints(bad);
  }
  EXPECT_EQ(d.GivenRewards, 250);
  EXPECT_EQ(d.TotalScore, 1200);
  d.SetHeadshotText(3);
  EXPECT_EQ(Text(kDialog + "CompleteStuff/Headshots"), "3");
  EXPECT_EQ(Text(kDialog + "FailStuff/Headshots"), "3");
  // A control can show the dialog too; a failure shows the total at once.
  EXPECT_EQ(h.Object("Hunt/Dialogs/GameOverDialog").SendMessage("Show", engine::Arg(false)), 1);
  EXPECT_EQ(Text(kDialog + "Heading"), "LEVEL FAIL");
  EXPECT_EQ(Text(kDialog + "Total"), "1200");
}

TEST_F(HuntFlow, WoundingHitsWearThePlayerDown) {
  for (int hits : {55, 56}) {
    Start(1);
    Begin();
    for (int i = 0; i < hits; ++i) fps().DoDamage();
    EXPECT_EQ(GameConstants::isGameOver, hits == 56) << hits;
  }
}

// The end of a hunt is final: whatever would end it after the first win or loss does nothing,
// and a loss runs once (one fail sound with one banner 7 and one interstitial 2).
TEST_F(HuntFlow, TheFirstOfWinOrLossStands) {
  enum What { BodyKill, FinalHeadKill, Strike, FatalWound, TimeUp, TargetVanishes, Wait };
  struct Step {
    What what;
    double seconds = 0;
  };
  struct Case {
    const char* what;
    int level;
    const char* rifle;
    std::vector<Step> steps;
    bool won;
    const char* shown;  // the objective line of the results
  };
  // clang-format off
  const Case cases[] = {
      {"a broken row, then the final head kill within 2 s", 25, "Rifle",
       {{BodyKill}, {Wait, 0.5}, {FinalHeadKill}, {Wait, 1}},
       false, "Headshots in a row failed."},
      {"two body kills within 2 s", 25, "Rifle", {{BodyKill}, {Wait, 1}, {BodyKill}}, false,
       "Headshots in a row failed."},
      {"a broken row, then Time's Up", 25, "Rifle", {{BodyKill}, {Wait, 0.5}, {TimeUp}}, false,
       "Headshots in a row failed."},
      {"the final kill, then a wound that would end the hunt during the hand-over", 1, "Rifle",
       {{FinalHeadKill}, {Strike}, {Wait, 0.5}, {FatalWound}}, true, "Kill 1 Deer"},
      {"the final kill, then a wound in flight", 1, "Rifle", {{FinalHeadKill}, {FatalWound}}, true,
       "Kill 1 Deer"},
      {"a wound that ends the hunt, then another", 1, "Rifle", {{FatalWound}, {Wait, 0.5}, {FatalWound}},
       false, FPS::kKilledByRifleFire},
      {"the target vanishes while the bullet flies", 1, "Rifle", {{FinalHeadKill}, {TargetVanishes}}, true,
       "Kill 1 Deer"},
      {"the final kill with the wrong rifle", 16, "Hawk", {{FinalHeadKill}, {Strike}}, false,
       "Unable to clear with required weapon"},
      {"the final kill too late", 11, "Rifle", {{Wait, 95}, {FinalHeadKill}, {Strike}}, false,
       "Kill 10 Buffalos"},
  };
  // clang-format on
  using K = AdService::RequestKind;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameConstants::totalCash = 0;
    engine::Prefs::SetInt(PrefKeys::totalcash, 0);
    AdsUtility::RestoreDefaults();  // every third interstitial would go to the house placement
    Start(c.level, c.rifle);
    Begin();
    Mark();
    fps().normalKills =
        std::min(fps().normalKills, 1);  // the next kill that counts is the final one
    fps().headshotKill = std::min(fps().headshotKill, 1);
    fps().headshotsKillInRow = std::min(fps().headshotsKillInRow, 1);
    Enemy* target = nullptr;
    for (const Step& s : c.steps) {
      switch (s.what) {
        case BodyKill:
          Kill("DeerBodyCollider", {4, 0, 30});
          break;
        case FinalHeadKill:
          target = &Kill("DeerHeadCollider");
          break;
        case Strike:
          ASSERT_TRUE(h.StepUntil([&] { return target->isHit; }, 10));
          break;
        case FatalWound:
          fps().health = 1;
          fps().healthHitOffset = 0;
          fps().DoDamage();
          break;
        case TimeUp:
          fps().mm = 0;
          fps().ss = fps().gameTimer->GetElapsedTime() + 1;
          h.StepSeconds(1.1);
          break;
        case TargetVanishes:
          engine::Destroy(&target->gameObject());
          h.StepSeconds(0.1);  // a few physics steps
          EXPECT_FALSE(GameConstants::isSlowMotionBullet);
          break;
        case Wait:
          h.StepSeconds(s.seconds);
          break;
      }
    }
    h.StepSeconds(5);  // past every hand-over and delayed failure
    const std::string level = std::to_string(c.level);
    EXPECT_TRUE(GameConstants::isGameOver);
    EXPECT_EQ(Text(kDialog + "Heading"), c.won ? "LEVEL COMPLETE" : "LEVEL FAIL");
    EXPECT_EQ(h.Object(kDialog + "CompleteStuff").activeSelf(), c.won);
    EXPECT_EQ(h.Object(kDialog + "FailStuff").activeSelf(), !c.won);
    EXPECT_EQ(Text(kDialog + (c.won ? "CompleteStuff/Objective" : "FailStuff/Objective")), c.shown);
    EXPECT_EQ(GameConstants::totalCash, c.won ? GameConstants::currentObjectivePrice : 0);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::totalcash), c.won ? GameConstants::totalCash : 0);
    EXPECT_EQ(AdCount(K::ShowBanner, 7), 1);
    EXPECT_EQ(AdCount(K::ShowInterstitial, 2), 1);
    EXPECT_EQ(AdCount(K::ShowBanner, 6), c.won ? 1 : 0);
    // Completed only for a win; a loss by the completion time or a wound is not reported failed.
    EXPECT_EQ(Events("User_Completed_" + level), c.won ? 1 : 0);
    EXPECT_LE(Events("User_Failed_" + level), c.won ? 0 : 1);
    EXPECT_EQ(h.scene().FindObjectOfType<Bullet>(true), nullptr);
  }
}

// The final kill counts in the lifetime kill count (in the game state and both stored keys)
// whether the bullet strikes the animal or the animal vanishes while the bullet flies.
TEST_F(HuntFlow, TheFinalKillCountsInTheLifetimeKillsEvenWhenItsTargetVanishes) {
  for (const bool vanishes : {false, true}) {
    SCOPED_TRACE(vanishes ? "vanishes" : "struck");
    Start(1);
    Begin();
    const int before = GameConstants::totalKills;
    Enemy& target = Kill("DeerHeadCollider");
    if (vanishes) engine::Destroy(&target.gameObject());
    ASSERT_TRUE(h.StepUntil([] { return GameConstants::isGameOver; }, 10));
    EXPECT_EQ(Text(kDialog + "Heading"), "LEVEL COMPLETE");
    EXPECT_EQ(GameConstants::totalKills, before + 1);
    engine::Store stored(h.dataDir());
    EXPECT_EQ(stored.GetInt(PrefKeys::totalkills), before + 1);
    EXPECT_EQ(stored.GetInt(PrefKeys::TotalKills), before + 1);
  }
}

// Paused before the results are due, the hunt waits: they come 2 s of play after the shot,
// after Resume, and never under the pause dialog.
TEST_F(HuntFlow, TheResultsWaitWhilePaused) {
  struct Case {
    const char* what;
    int level;
    const char* part;
    bool won;
  };
  const Case cases[] = {{"the bullet's hand-over", 1, "DeerHeadCollider", true},
                        {"the delayed failure of a broken row", 25, "DeerBodyCollider", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.level);
    Begin();
    Enemy& e = Kill(c.part);
    ASSERT_TRUE(h.StepUntil([&] { return e.isHit; }, 10));
    h.StepSeconds(0.5);
    p.PressKey(engine::Key::Escape);
    h.Step();
    ASSERT_TRUE(GameConstants::isGamePaused);
    h.StepSeconds(5);
    EXPECT_FALSE(GameConstants::isGameOver);
    EXPECT_FALSE(h.Object("Hunt/Dialogs/GameOverDialog").activeSelf());
    EXPECT_TRUE(h.Object("Hunt/Dialogs/PauseDialog").activeSelf());
    p.Click("Hunt/Dialogs/PauseDialog/Panel/ResumeButton");
    // The rifle stays put away while the final bullet hands over.
    EXPECT_EQ(h.Object("Hunt/HUD/WeaponControls").activeSelf(), !c.won);
    h.StepSeconds(1.3);
    EXPECT_FALSE(GameConstants::isGameOver);
    h.StepSeconds(0.3);
    EXPECT_TRUE(GameConstants::isGameOver);
    EXPECT_EQ(Text(kDialog + "Heading"), c.won ? "LEVEL COMPLETE" : "LEVEL FAIL");
    EXPECT_FALSE(GameConstants::isGamePaused);
    EXPECT_FALSE(h.Object("Hunt/Dialogs/PauseDialog").activeSelf());
    EXPECT_FALSE(h.Object("Hunt/HUD/WeaponControls").activeSelf());
    EXPECT_TRUE(fps().gameTimer->isPaused ||
                c.won);  // a loss stops the clock; a won clock no longer steps
  }
}

// Leaving from the pause in the very frame the results fall due judges nothing: no pay, no save,
// no report, no ads. Restart and Home clear the pause, which would let the wait end just then.
TEST_F(HuntFlow, LeavingFromThePauseAsTheResultsFallDueJudgesNothing) {
  struct Case {
    const char* what;
    int level;
    const char* part;
    const char* button;
  };
  const Case cases[] = {
      {"the bullet's hand-over, then restart", 1, "DeerHeadCollider", "RestartButton"},
      {"the bullet's hand-over, then the main menu", 1, "DeerHeadCollider", "QuitButton"},
      {"the delayed failure of a broken row, then restart", 25, "DeerBodyCollider",
       "RestartButton"}};
  GameConstants::isFirstTime = false;  // the main menu without its first-run movie
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto strike = [&] {
      Start(c.level);
      Begin();
      Enemy& e = Kill(c.part);
      return h.StepUntil([&] { return e.isHit; }, 10);
    };
    // Frames from the strike to the results, played through once.
    ASSERT_TRUE(strike());
    int due = 0;
    for (; !GameConstants::isGameOver && due < 600; ++due) h.Step();
    // The pause taken in the frame the results fall due (0) and just before it, then left.
    for (int early = 0; early <= 2; ++early) {
      SCOPED_TRACE(early);
      ASSERT_TRUE(strike());
      h.Step(due - early - 2);
      // The pause button is put away with the final shot; the back key pauses on its release.
      p.PressKey(engine::Key::Escape);
      h.Step();
      ASSERT_TRUE(GameConstants::isGamePaused);
      ASSERT_FALSE(GameConstants::isGameOver);
      Mark();
      const int cash = h.store().GetInt(PrefKeys::totalcash);
      const int unlocked = h.store().GetInt(PrefKeys::unlockedlevels, 1);
      p.Click(std::string("Hunt/Dialogs/PauseDialog/Panel/") + c.button);
      h.Step(2);
      EXPECT_EQ(h.store().GetInt(PrefKeys::totalcash), cash);
      EXPECT_EQ(h.store().GetInt(PrefKeys::unlockedlevels, 1), unlocked);
      EXPECT_EQ(Events("User_Completed_" + std::to_string(c.level)), 0);
      for (int banner : {6, 7})
        EXPECT_EQ(AdCount(AdService::RequestKind::ShowBanner, banner), 0) << "the results' ads";
    }
  }
}

// Whatever ends a hunt while it is paused (a wound from a rocket already in the air) closes
// the pause: Resume cannot start the clock, the areas and the rifle again after the end.
TEST_F(HuntFlow, AnEndWhilePausedClosesThePause) {
  Start(1);
  Begin();
  p.Click("Hunt/HUD/PauseButton");
  ASSERT_TRUE(GameConstants::isGamePaused);
  fps().health = 1;
  fps().healthHitOffset = 0;
  fps().DoDamage();
  EXPECT_TRUE(GameConstants::isGameOver);
  EXPECT_FALSE(GameConstants::isGamePaused);
  EXPECT_FALSE(h.Object("Hunt/Dialogs/PauseDialog").activeSelf());
  EXPECT_TRUE(h.Object("Hunt/Dialogs/GameOverDialog").activeSelf());
  fps().ResumeGameButton_OnClick(nullptr);
  EXPECT_TRUE(fps().gameTimer->isPaused);
  EXPECT_FALSE(h.Object("Hunt/HUD/WeaponControls").activeSelf());
}

// A restart while the final bullet flies, after a head hit that did not kill, leaves the next
// hunt neither in slow motion nor with a headshot to hand over.
TEST_F(HuntFlow, ANewHuntStartsOutOfSlowMotion) {
  Start(1);
  Begin();
  Enemy& wounded = Animal("Deer1", {4, 0, 30});
  GameConstants::SelectedWeaponKillPower = 1;  // four steps of 1 leave 2 of 6
  fps().HitDeer(HitOn(wounded, "DeerHeadCollider"));
  ASSERT_FALSE(wounded.isHit);
  ASSERT_TRUE(GameConstants::wasHeadShot);
  Kill("DeerBodyCollider");
  ASSERT_TRUE(GameConstants::isSlowMotionBullet);
  p.PressKey(engine::Key::Escape);
  h.Step();
  p.Click("Hunt/Dialogs/PauseDialog/Panel/RestartButton");
  h.Step(2);
  EXPECT_FALSE(GameConstants::isSlowMotionBullet);
  EXPECT_FALSE(GameConstants::wasHeadShot);
  EXPECT_TRUE(GameConstants::isShowingObjective);
}

// The hunting aids are off as the game is written: no cue, the written scope rate, the lever's
// value as the zoom's label. Each, turned on, does what it promises.
TEST_F(HuntFlow, HuntingAidsAreOffAsWrittenAndHelpWhenOn) {
  Start(1);
  Begin();
  EdgeCue& cue = h.Get<EdgeCue>("Hunt/HUD/EdgeCue");
  Animal("Behind", {-30, 0, -20});  // behind the hunter, to the left
  h.StepSeconds(EdgeCue::kAfterSeconds + 1);
  EXPECT_FALSE(cue.showing()) << "off: the written game";
  GameSettings::SetEdgeCue(true);
  h.StepSeconds(EdgeCue::kAfterSeconds - 0.5);
  EXPECT_FALSE(cue.showing()) << "only after a few seconds with nothing in view";
  h.StepSeconds(1);
  ASSERT_TRUE(cue.showing());
  EXPECT_LT(cue.direction().x, -0.5f) << "towards the animal: turn left";
  const auto& drawn = engine::Draw2D::Commands();
  EXPECT_GE(std::count_if(drawn.begin(), drawn.end(), [](const auto& c) { return c.order == 60; }),
            4)
      << "a chevron of two arms, outlined";
  Animal("Ahead", {0, 0, 30});
  h.Step(20);
  EXPECT_FALSE(cue.showing()) << "an animal in view: no cue";

  // The scope fully zoomed, as written: a drag turns the picture slower than unzoomed.
  engine::Camera& cam = *engine::Camera::main();
  TouchScriptNavy& look = *cam.gameObject().GetComponent<TouchScriptNavy>();
  const float wideFov = cam.fieldOfView, wideDivisor = look.CurrentDivisor();
  DemoSlider& label = *h.scene().FindObjectsOfType<DemoSlider>().front();
  h.Get<SliderController>("Hunt/HUD/ZoomSlider").MoveHandle(10000);
  h.StepSeconds(1.5);
  ASSERT_NEAR(cam.fieldOfView, 20, 0.3) << "the lever's top";
  EXPECT_EQ(look.CurrentDivisor(), look.ZoomedTouchDrag);
  EXPECT_EQ(label.sliderValueLabel->text, "1");
  // Scaled: a drag moves the picture as far as it did unzoomed (pixels on screen per pixel of
  // drag go with 1 / tan of half the field of view).
  GameSettings::SetScopeLookScaled(true);
  auto onScreen = [](float fov, float divisor) {
    return 1 / (std::tan(glm::radians(fov) / 2) * divisor);
  };
  EXPECT_NEAR(onScreen(cam.fieldOfView, look.CurrentDivisor()) / onScreen(wideFov, wideDivisor), 1,
              0.01);
  GameSettings::SetZoomAsMagnification(true);
  h.Step();
  EXPECT_EQ(label.sliderValueLabel->text, "3.3x") << "tan 30 / tan 10";
  struct {
    float magnification;
    const char* text;
  } labels[] = {{1, "1x"}, {3.96f, "4x"}, {2.04f, "2x"}, {2.56f, "2.6x"}, {12.02f, "12x"}};
  for (const auto& k : labels)
    EXPECT_EQ(SliderController::MagnificationLabel(k.magnification), k.text) << k.magnification;
}

}  // namespace
