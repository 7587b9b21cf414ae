/*
 * Registers the rocket-launcher man by name, with Describe listing its fields and operations.
 */
#include "targets/EnemyWithBazzuka.h"

namespace {
const bool registered =
    engine::Register<EnemyWithBazzuka>("EnemyWithBazzuka", &EnemyWithBazzuka::Describe);
}  // namespace
