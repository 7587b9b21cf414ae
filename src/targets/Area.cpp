/*
 * Spawns animals from a template in timed waves and clears away those that were hit. Start
 * collects the path objects and starts a copied timer; Update polls that timer, runs a wave on a
 * tick and then sweeps enemyArray. A path's index in paths is its number, which busyPathArray
 * records for the current wave and each animal carries with it. Entries of enemyArray may turn
 * null when an animal is destroyed elsewhere, so they are read through EnemyOf.
 */
#include "targets/Area.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "hunt/FPS.h"
#include "hunt/Timer.h"
#include "state/GameConstants.h"
#include "targets/Enemy.h"

namespace engine {
template <>
struct EnumNames<Area::AreaType> {
  // Indexed by enumerator value, so the order and the count must follow AreaType.
  static constexpr const char* kNames[] = {"EnemyWithGUN", "EnemyWithBazzuka"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 2;
};
}  // namespace engine

namespace {

const bool registered = engine::Register<Area>("Area", [](engine::TypeBuilder<Area>& t) {
  t.Field("areaType", &Area::areaType);
  t.Field("enemy_template", &Area::enemy_template);
  t.Field("maxEnemyCount", &Area::maxEnemyCount);
  t.Field("maxEnemy_at_a_Time", &Area::maxEnemy_at_a_Time);
  t.Field("timerValueMin", &Area::timerValueMin);
  t.Field("timerValueMax", &Area::timerValueMax);
  t.Field("spawnWithoutPlayer", &Area::spawnWithoutPlayer);
  t.Op("Pause", &Area::Pause);
  t.Op("Resume", &Area::Resume);
  t.Op("ClearArea", &Area::ClearArea);
});

// Null both for an object that is gone and for one without an Enemy, so callers need a single
// test.
Enemy* EnemyOf(const engine::Ref<engine::GameObject>& g) {
  return g ? g->GetComponent<Enemy>() : nullptr;
}

// Does nothing when the number is not listed, which happens once a newer wave has cleared the
// list.
void Unbusy(std::vector<int>& busy, int pathNo) {
  auto it = std::find(busy.begin(), busy.end(), pathNo);
  if (it != busy.end()) busy.erase(it);
}

}  // namespace

void Area::Start() {
  engine::Transform* pathsChild = transform().Find("Paths");
  pathsObject = pathsChild ? &pathsChild->gameObject() : nullptr;
  enemyArray.clear();
  busyPathArray.clear();
  timer_template = gameObject().scene()->FindWithTag("Timer", true);

  paths.clear();
  if (pathsChild) {
    for (engine::Transform* path : pathsChild->children()) paths.emplace_back(&path->gameObject());
  } else {
    engine::Log::Write(engine::Scene::PathOf(gameObject()), ": no child \"Paths\"");
  }

  // The 2 applies to the first wave only; RunWave then draws a new duration from timerValueMin to
  // timerValueMax.
  if (Timer* t = CreateTimer(2)) {
    enemyGenerationTimer = t;
    t->StartTimer();
  }
}

void Area::Update() {
  // Game over stops the sweep as well as the waves.
  if (GameConstants::isGameOver) return;

  Timer* timer = enemyGenerationTimer.get();
  const bool ticked = timer && timer->Toggle();
  if (ticked && (player || spawnWithoutPlayer)) RunWave();

  // Finished animals go in the frame they are first seen finished, paused or not.
  for (std::size_t i = 0; i < enemyArray.size();) {
    Enemy* e = EnemyOf(enemyArray[i]);
    if (!e) {  // destroyed by someone else (destroyDeer)
      // The index stays put, because the erase moves the next entry into this place.
      enemyArray.erase(enemyArray.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!e->isHit) {
      ++i;
      continue;
    }
    Unbusy(busyPathArray, e->GetPathNo());
    // A head hit leaves the body for 6 seconds, any other hit for 2. The entry is dropped at once,
    // so a body still lying there no longer counts towards maxEnemyCount.
    engine::Destroy(&e->gameObject(), e->isHitInHead ? 6.0f : 2.0f);
    enemyArray.erase(enemyArray.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Area::RunWave() {
  // Paths are kept apart within one wave only: an animal from an earlier wave may still be on a
  // path drawn now.
  busyPathArray.clear();
  const engine::GameObject* templ = enemy_template.get();
  for (int slot = 0; slot < maxEnemy_at_a_Time && templ && !paths.empty(); ++slot) {
    if (static_cast<int>(enemyArray.size()) >= maxEnemyCount) break;
    random = engine::Random::Range(0, static_cast<int>(paths.size()));
    // A taken path costs the slot, with no second draw: if two slots both draw path 0, the wave
    // brings one animal.
    if (std::find(busyPathArray.begin(), busyPathArray.end(), random) != busyPathArray.end())
      continue;
    engine::GameObject* copy =
        engine::Instantiate(*templ, templ->transform().position(), engine::Quat(1, 0, 0, 0));
    Enemy* e = copy->GetComponent<Enemy>();
    if (!e) {
      engine::Log::Write(engine::Scene::PathOf(gameObject()),
                         ": the animal template carries no Enemy");
      // The copy is not in enemyArray yet, so the sweep would never remove it.
      engine::Destroy(copy);
      return;
    }
    const engine::GameObject* path = paths[static_cast<std::size_t>(random)].get();
    // ArmedEnemy's Start picks up the area, type, points and path number from the Enemy side, so
    // all four must be set before it runs.
    e->SetArea(this);
    e->SetType(areaType);
    // The points are looked up by the path object's name; a path object that is gone gives an
    // empty list.
    e->SetPathPoints(path ? engine::Tween::GetPath(path->name) : std::vector<engine::Vec3>{});
    e->SetPathNo(random);
    enemyArray.emplace_back(copy);
    busyPathArray.push_back(e->GetPathNo());
  }
  // Also reached when nothing was spawned, so a full area simply tries again later.
  if (Timer* timer = enemyGenerationTimer.get())
    timer->SetTimeDuration(engine::Random::Range(timerValueMin, timerValueMax));
}

void Area::SetPlayer(FPS* p) {
  player = p;
}

void Area::Pause() {
  if (Timer* t = enemyGenerationTimer.get()) t->pause();
  for (const auto& g : enemyArray)
    if (Enemy* e = EnemyOf(g)) e->Pause();
}

void Area::Resume() {
  if (Timer* t = enemyGenerationTimer.get()) t->resume();
  for (const auto& g : enemyArray)
    if (Enemy* e = EnemyOf(g)) e->Resume();
}

void Area::ClearArea() {
  for (const auto& g : enemyArray) {
    if (Enemy* e = EnemyOf(g)) {
      e->HitMe();
      Unbusy(busyPathArray, e->GetPathNo());
      engine::Destroy(&e->gameObject(), 4.0f);
    }
  }
  // Emptied at once so that Update does not find these animals hit and destroy them a second time
  // with its own delay.
  enemyArray.clear();
}

Timer* Area::CreateTimer(int delay) {
  engine::GameObject* templ = timer_template.get();
  // Looks again in case the scene had no tagged object at Start or it has since been destroyed.
  if (!templ) templ = gameObject().scene()->FindWithTag("Timer", true);
  if (!templ) {
    engine::Log::Write(engine::Scene::PathOf(gameObject()), ": no object tagged \"Timer\" to copy");
    return nullptr;
  }
  // The leading :: is needed: without it the name finds this one-argument member instead of the
  // free function.
  return ::CreateTimer(*templ, static_cast<float>(delay));
}
