/*
 * Registers the rifleman under his scene name; ArmedEnemy holds the behaviour.
 */
#include "targets/EnemyWithGun.h"

namespace {
const bool registered = engine::Register<EnemyWithGun>("EnemyWithGun", &EnemyWithGun::Describe);
}  // namespace
