/*
 * Runs two coroutines that launch tweens and then end, leaving the tweens to carry the animals.
 * The first starts with the scene and pairs animals with points by list position; the second
 * starts on startDeerRunning and pairs them by the Enemy's tag.
 */
#include "targets/DeerMovementScript.h"

#include "engine/anim/Animation.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "targets/Enemy.h"

namespace {
const bool registered = engine::Register<DeerMovementScript>(
    "DeerMovementScript", [](engine::TypeBuilder<DeerMovementScript>& t) {
      t.Field("deers", &DeerMovementScript::deers);
      t.Field("movePos", &DeerMovementScript::movePos);
      t.Field("fleePoint", &DeerMovementScript::fleePoint);
      t.Field("doAlert", &DeerMovementScript::doAlert);
      t.Op("startDeerRunning", &DeerMovementScript::startDeerRunning);
      t.Op("gameOver", &DeerMovementScript::gameOver);
    });
}  // namespace

void DeerMovementScript::Start() {
  StartRoutine(startMoving(0));
}

engine::Routine DeerMovementScript::startMoving(float delay) {
  co_await engine::WaitForSeconds{delay};
  const engine::Vec3 from = transform().position();
  for (std::size_t i = 0; i < deers.size(); ++i) {
    engine::GameObject* deer = deers[i].get();
    if (!deer) continue;
    // The lists run in parallel, so once one index has no point, no later one has either: with
    // three animals and two points, the third is logged and the loop ends.
    if (i >= movePos.size()) {
      engine::Log::Write(engine::Scene::PathOf(gameObject()), ": no move point for ", deer->name);
      break;
    }
    if (engine::Transform* model = deer->transform().GetChild(0))
      if (auto* anim = model->gameObject().GetComponent<engine::Animation>()) anim->Stop();
    // Half a second per unit: a point 10 units from this object is given 5 seconds, however far
    // the animal itself has to go.
    engine::Tween::MoveTo(*deer, {.to = movePos[i],
                                  .time = 0.5f * glm::distance(from, movePos[i]),
                                  .ease = engine::EaseType::Linear});
  }
}

void DeerMovementScript::startDeerRunning() {
  doAlert = false;
  StartRoutine(startRunning());
}

engine::Routine DeerMovementScript::startRunning() {
  // The herd is looked up after the three-second wait, so it is the animals present then that
  // flee.
  co_await engine::WaitForSeconds{3};
  const engine::Vec3 from = transform().position();
  for (engine::GameObject* deer : gameObject().scene()->FindAllWithTag("Deer")) {
    Enemy* enemy = deer->GetComponent<Enemy>();
    if (!enemy) continue;
    const int index = enemy->tag;
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= fleePoint.size() || !fleePoint[index]) {
      engine::Log::Write(engine::Scene::PathOf(gameObject()), ": no flee point ", index, " for ",
                         deer->name);
      continue;
    }
    const engine::Vec3 to = fleePoint[static_cast<std::size_t>(index)]->transform().position();
    // A tenth of a second per unit: a flee point 50 units away takes 5 seconds.
    engine::Tween::MoveTo(*deer, {.to = to,
                                  .time = glm::distance(from, to) / 10.0f,
                                  .ease = engine::EaseType::Linear,
                                  .onComplete = "gameOver"});
  }
}
