#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class FPS;
class Timer;

// A spawn area (tagged "Area"): creates animals from its template in waves on free paths at
// random intervals and removes finished ones.
class Area : public engine::Component {
 public:
  enum class AreaType { EnemyWithGUN = 0, EnemyWithBazzuka = 1 };

  AreaType areaType = AreaType::EnemyWithGUN;
  engine::Ref<FPS> player;
  std::vector<engine::Ref<engine::GameObject>> paths;
  engine::Ref<engine::GameObject> pathsObject;
  engine::Ref<engine::GameObject> timer_template;
  std::vector<engine::Ref<engine::GameObject>> enemyArray;
  engine::Ref<engine::GameObject> enemy_template;
  int maxEnemyCount = 1;
  int maxEnemy_at_a_Time = 1;
  int random = 0;
  engine::Ref<Timer> enemyGenerationTimer;
  float timerValueMin = 5;
  float timerValueMax = 10;
  std::vector<int> busyPathArray;
  // Scene value for show scenes that have no hunt controller: waves run without a player.
  bool spawnWithoutPlayer = false;

  void Start() override;
  void Update() override;
  void SetPlayer(FPS* p);
  void Pause();
  void Resume();
  void ClearArea();
  Timer* CreateTimer(int delay);

 private:
  void RunWave();
};
