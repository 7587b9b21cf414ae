/*
 * Carries a prop round a named path by a fraction from 0 to 1. Start fetches the path's points,
 * Update places and turns the prop, and the first collision plays its sound.
 */
#include "targets/PathMoveTest.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "state/GameConstants.h"

namespace {
const bool registered =
    engine::Register<PathMoveTest>("PathMoveTest", [](engine::TypeBuilder<PathMoveTest>& t) {
      t.Field("percentage", &PathMoveTest::percentage);
      t.Field("sound_helicopterFallingDown", &PathMoveTest::sound_helicopterFallingDown);
    });
}  // namespace

void PathMoveTest::Start() {
  path = engine::Tween::GetPath("helipath");
}

void PathMoveTest::Update() {
  // No path of that name: the prop stays put.
  if (path.empty()) return;
  if (!GameConstants::isGamePaused && !GameConstants::isGameOver) {
    engine::Tween::PutOnPath(transform(), path, percentage);
    // One loop takes about 50,000 frames, some 14 minutes at 60 frames per second.
    percentage += 0.00002f;  // per frame, as the flight was tuned
  }
  // Outside the pause test, so the prop keeps facing a point a tenth of the path ahead.
  transform().LookAt(engine::Tween::PointOnPath(path, percentage + 0.1f));
  if (percentage >= 1) percentage = 0;
}

void PathMoveTest::OnCollisionEnter(const engine::Collision&) {
  if (isHeliCollided) return;
  if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
  isHeliCollided = true;
}
