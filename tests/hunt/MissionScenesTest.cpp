// The mission scenes as shipped, one per mission of the table: each loads quietly and holds what
// its objective needs, and the late scenes' animals fall with their own death clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Water.h"
#include "engine/services/AdService.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "menus/MissionLaunch.h"
#include "state/GameConstants.h"
#include "state/LevelSelectionTable.h"
#include "support/Harness.h"
#include "support/Player.h"
#include "targets/Area.h"
#include "targets/Enemy.h"

namespace {

// The animal an objective names, as the root object of its prefab is called.
std::string SpeciesRoot(const std::string& objective) {
  const struct {
    const char* word;
    const char* root;
  } kinds[] = {{"Cheetah", "CheetahDeer"}, {"Crocodile", "CrocodileDeer"}, {"HIPPO", "HippoDeer"},
               {"Hippo", "HippoDeer"},     {"Buffalo", "BuffaloDeer"},     {"Deer", "Deer"}};
  for (const auto& k : kinds)
    if (objective.find(k.word) != std::string::npos) return k.root;
  return "?";
}

// How near the path an animal runs on (the spline through the points) comes to `p`, on the ground.
float DistanceToPath(const engine::Vec3& p, const std::vector<engine::Vec3>& points) {
  float best = 1e9f;
  for (int i = 0; i <= 2000; ++i) {
    const engine::Vec3 q = engine::Tween::PointOnPath(points, static_cast<float>(i) / 2000);
    best = std::min(best, glm::length(glm::vec2(q.x - p.x, q.z - p.z)));
  }
  return best;
}

class MissionScene : public ::testing::TestWithParam<int> {};

TEST_P(MissionScene, LoadsQuietlyWithTheObjectivesAnimalsAndHurdles) {
  const int n = GetParam();
  const int row = n - 1;
  support::Harness h;
  engine::AdService::SetShowAds(false);
  MissionLaunch::PrepareMission(n, 0);
  engine::Log::StartCapture();
  h.LoadScene("Level" + std::to_string(n));
  h.Step(30);
  const std::string log = engine::Log::StopCapture();
  engine::AdService::SetShowAds(true);

  // The only lines are the look's and the objective's diagnostics: no missing prefab, image,
  // sound or field.
  std::size_t from = 0;
  while (from < log.size()) {
    const std::size_t end = std::min(log.find('\n', from), log.size());
    const std::string line = log.substr(from, end - from);
    from = end + 1;
    if (line.empty()) continue;
    EXPECT_TRUE(line.rfind("SmoothMouseLook mission ", 0) == 0 || line.rfind("Objective: ", 0) == 0)
        << "Level" << n << " logs: " << line;
  }

  // Only the species the objective names roams the scene.
  const std::string root = SpeciesRoot(LevelSelectionTable::missionObjectives[row]);
  std::vector<Area*> areas;
  for (engine::GameObject* g : h.scene().AllObjects())
    if (g->CompareTag("Area"))
      if (auto* a = g->GetComponent<Area>()) areas.push_back(a);
  ASSERT_FALSE(areas.empty()) << "Level" << n;
  for (Area* a : areas) {
    ASSERT_TRUE(a->enemy_template) << "Level" << n;
    EXPECT_EQ(a->enemy_template->name, root) << "Level" << n;
    EXPECT_GE(a->paths.size(), 2u) << "Level" << n;
    // Headshots need a head to aim at.
    bool head = false;
    for (engine::Collider* c : a->enemy_template->GetComponentsInChildren<engine::Collider>(true))
      head = head || (c->gameObject().name == "DeerHeadCollider" &&
                      c->gameObject().CompareTag("DeerCollider"));
    EXPECT_TRUE(head) << "Level" << n;
  }
  for (Enemy* e : h.scene().FindObjectsOfType<Enemy>(true))
    EXPECT_EQ(e->gameObject().name.rfind(root, 0), 0u)
        << "Level" << n << ": " << e->gameObject().name;

  // On the jump missions every lane crosses hurdles over and over.
  if (LevelSelectionTable::jumpKill[row] > 0) {
    std::vector<engine::Vec3> hurdles;
    for (engine::GameObject* g : h.scene().AllObjects())
      if (g->name.rfind("Hurdle", 0) == 0 && g->GetComponent<engine::Collider>())
        hurdles.push_back(g->transform().position());
    for (Area* a : areas)
      for (const auto& path : a->paths) {
        auto* tp = path->GetComponent<engine::TweenPath>();
        ASSERT_NE(tp, nullptr);
        const std::vector<engine::Vec3> line = tp->Points();
        const auto crossings =
            std::count_if(hurdles.begin(), hurdles.end(),
                          [&](const engine::Vec3& p) { return DistanceToPath(p, line) < 1.0f; });
        EXPECT_GE(crossings, 4) << "Level" << n << ", " << path->name;
      }
  }

  // A lake has water to see.
  for (engine::Water* w : h.scene().FindObjectsOfType<engine::Water>()) {
    ASSERT_NE(w->surfaceMesh(), nullptr) << "Level" << n;
    EXPECT_GT(w->surfaceMesh()->triangleCount(), 200u) << "Level" << n;
  }
}

INSTANTIATE_TEST_SUITE_P(AllMissions, MissionScene,
                         ::testing::Range(1, LevelSelectionTable::kMissionCount + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A running deer that is killed falls with "run_death", except in the late-season scenes 21 to
// 25, whose animals fall with "Death" whatever they were doing.
class MissionDeath : public ::testing::TestWithParam<int> {};

TEST_P(MissionDeath, ARunningDeerFallsWithTheScenesDeathClip) {
  const int n = GetParam();
  support::Harness h;
  support::Player p(h);
  engine::AdService::SetShowAds(false);
  MissionLaunch::PrepareMission(n, 0);
  h.LoadScene("Level" + std::to_string(n));
  h.StepSeconds(1);
  p.Click("Hunt/Dialogs/ObjectiveDialog/Panel/BeginButton");
  Enemy* runner = nullptr;
  ASSERT_TRUE(h.StepUntil(
      [&] {
        for (Enemy* e : h.scene().FindObjectsOfType<Enemy>())
          if (!e->isHit && e->animationName == "RunLoop") runner = e;
        return runner != nullptr;
      },
      20));
  runner->HitMe();
  EXPECT_EQ(runner->animationName, n >= 21 ? "Death" : "run_death") << "Level" << n;
  h.Step(10);
  EXPECT_TRUE(runner->isHit);
  engine::AdService::SetShowAds(true);
}

INSTANTIATE_TEST_SUITE_P(LateAndEarlier, MissionDeath, ::testing::Values(20, 21, 22, 23, 24, 25),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
