#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "engine/tween/TweenPath.h"
#include "support/Harness.h"
#include "targets/AnimalFixture.h"
#include "targets/Area.h"

namespace {

using engine::Vec3;

// An area with `pathCount` straight paths of its own and an inactive deer template.
class AreaTest : public ::testing::Test {
 protected:
  support::Harness h;
  FPS* fps = nullptr;
  Area* area = nullptr;

  void Build(int pathCount, int maxCount, int perWave, bool connect = true) {
    h.BuildScene("Level3", [&](engine::Scene& s) {
      fps = animals::AddHuntScenery(s);
      engine::GameObject* a = s.CreateObject("Area");
      a->tag = "Area";
      area = a->AddComponent<Area>();
      area->maxEnemyCount = maxCount;
      area->maxEnemy_at_a_Time = perWave;
      engine::GameObject* paths = s.CreateObject("Paths", &a->transform());
      for (int i = 0; i < pathCount; ++i) {
        auto* p = s.CreateObject("Path" + std::to_string(i), &paths->transform())
                      ->AddComponent<engine::TweenPath>();
        const float x = 10.0f * static_cast<float>(i);
        p->nodes = {{x, 0, 0}, {x, 0, 50}, {x, 0, 100}};
      }
      // Slow enough that no animal reaches the end of its path during a test.
      area->enemy_template =
          &animals::AddAnimal(s, {.speed = 0.001f, .position = {0, 0, -5}, .active = false})
               ->gameObject();
    });
    // The hunt controller connects every area when it starts; without one nothing is connected.
    if (!connect) fps->gameObject().SetActive(false);
  }
  int Live() const { return static_cast<int>(area->enemyArray.size()); }
  Enemy& Animal(int i) {
    return *area->enemyArray[static_cast<std::size_t>(i)]->GetComponent<Enemy>();
  }
  // Steps until the next wave has created animals; the scene time of that wave.
  double NextWave(double within = 12) {
    const int before = Live();
    EXPECT_TRUE(h.StepUntil([&] { return Live() > before; }, within));
    return engine::Time::timeSinceLevelLoad();
  }
};

TEST_F(AreaTest, WithTheDefaultsOneAnimalAtATimeAndTheNextAfterItsRemoval) {
  Build(2, 1, 1);
  area->areaType = Area::AreaType::EnemyWithBazzuka;
  h.StepSeconds(1.9);
  EXPECT_EQ(Live(), 0);
  // The first wave after 2 s (the controller's objective screen costs this fixture a frame).
  EXPECT_NEAR(NextWave(), 2, 0.04);
  Enemy& first = Animal(0);
  EXPECT_TRUE(first.gameObject().activeSelf());  // the path activated the copy
  EXPECT_EQ(first.GetArea(), area);
  EXPECT_EQ(first.GetType(), Area::AreaType::EnemyWithBazzuka);  // handed on, never acted on
  EXPECT_EQ(first.paths.front().x, 10.0f * static_cast<float>(first.GetPathNo()));
  EXPECT_EQ(first.gameObject().transform().rotation(), engine::Quat(1, 0, 0, 0));
  EXPECT_EQ(area->busyPathArray, std::vector<int>{first.GetPathNo()});
  const float interval = area->enemyGenerationTimer->timeDelay;
  EXPECT_GE(interval, 5);
  EXPECT_LE(interval, 10);

  // Full: the waves pass without a second animal.
  h.StepSeconds(25);
  EXPECT_EQ(Live(), 1);
  EXPECT_EQ(&Animal(0), &first);

  const double killedAt = engine::Time::timeSinceLevelLoad();
  first.HitMe();
  h.Step();
  EXPECT_EQ(Live(), 0);
  EXPECT_TRUE(area->busyPathArray.empty());
  const double next = NextWave();
  EXPECT_GT(next, killedAt);
  EXPECT_LE(next, killedAt + 10.05);
}

TEST_F(AreaTest, WavesComeFiveToTenSecondsApart) {
  Build(3, 100, 1);
  std::vector<double> waves{NextWave()};
  for (int i = 0; i < 8; ++i) waves.push_back(NextWave());
  for (std::size_t i = 1; i < waves.size(); ++i) {
    EXPECT_GE(waves[i] - waves[i - 1], 5 - 0.02);
    EXPECT_LE(waves[i] - waves[i - 1], 10 + 0.02);
  }
}

TEST_F(AreaTest, AWaveTakesEachPathOnceAndSkipsARepeatedDraw) {
  Build(2, 100, 3);
  std::set<int> waveSizes;
  for (int wave = 0; wave < 12; ++wave) {
    const int before = Live();
    NextWave();
    const int made = Live() - before;
    waveSizes.insert(made);
    std::set<int> paths(area->busyPathArray.begin(), area->busyPathArray.end());
    EXPECT_EQ(paths.size(), area->busyPathArray.size());
    EXPECT_EQ(static_cast<int>(area->busyPathArray.size()), made);
  }
  // Three draws over two paths: both paths, or one when the same index came up again.
  EXPECT_EQ(waveSizes, (std::set<int>{1, 2}));
}

TEST_F(AreaTest, WithoutAPlayerWavesPassAndTheIntervalStays) {
  Build(2, 1, 1, /*connect=*/false);
  h.StepSeconds(30);
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(area->enemyGenerationTimer->timeDelay, 2);
  // Connected later, the next two-second tick creates one.
  area->SetPlayer(fps);
  NextWave(2.1);
  EXPECT_EQ(Live(), 1);
}

TEST_F(AreaTest, KilledAnimalsGoAfterTwoSecondsAndHeadshotKillsAfterSix) {
  Build(2, 2, 2);
  h.StepUntil([&] { return Live() == 2; }, 60);
  engine::Ref<engine::GameObject> body(&Animal(0).gameObject());
  engine::Ref<engine::GameObject> head(&Animal(1).gameObject());
  Animal(1).isHitInHead = true;
  Animal(0).HitMe();
  Animal(1).HitMe();
  h.Step();
  EXPECT_EQ(Live(), 0);
  h.StepSeconds(1.9);
  EXPECT_TRUE(body);
  h.StepSeconds(0.2);
  EXPECT_FALSE(body);
  h.StepSeconds(3.6);
  EXPECT_TRUE(head);
  h.StepSeconds(0.4);
  EXPECT_FALSE(head);
}

TEST_F(AreaTest, AnimalsAtTheEndOfTheirPathAreRemovedToo) {
  Build(1, 1, 1);
  NextWave();
  Animal(0).pathPercentage = 1 - 1e-5f;  // one frame from the end
  h.Step(2);
  EXPECT_EQ(Live(), 0);
}

TEST_F(AreaTest, PausedAreasCreateNothingButStillClearTheirDead) {
  Build(2, 5, 1);
  NextWave();
  area->Pause();
  Animal(0).HitMe();
  h.Step();
  EXPECT_EQ(Live(), 0);  // removal goes on while paused
  h.StepSeconds(20);
  EXPECT_EQ(Live(), 0);
  area->Resume();
  NextWave(10.05);
}

TEST_F(AreaTest, AfterTheGameIsOverNothingIsCreatedOrRemoved) {
  Build(2, 5, 1);
  NextWave();
  GameConstants::isGameOver = true;
  Animal(0).HitMe();
  h.StepSeconds(20);
  EXPECT_EQ(Live(), 1);
  EXPECT_TRUE(area->enemyArray[0]);
}

TEST_F(AreaTest, ClearAreaKillsAndRemovesEveryLiveAnimal) {
  Build(3, 3, 3);
  h.StepUntil([&] { return Live() == 3; }, 120);
  std::vector<engine::Ref<engine::GameObject>> animals;
  for (int i = 0; i < 3; ++i) animals.emplace_back(&Animal(i).gameObject());
  const int kills = GameConstants::totalKills;
  area->ClearArea();
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(GameConstants::totalKills, kills + 3);
  for (auto& a : animals) EXPECT_TRUE(a->GetComponent<Enemy>()->isHit);
  h.StepSeconds(3.9);
  for (auto& a : animals) EXPECT_TRUE(a);
  h.StepSeconds(0.2);
  for (auto& a : animals) EXPECT_FALSE(a);
}

}  // namespace
