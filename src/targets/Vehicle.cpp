/*
 * Counts hits on a vehicle and reports the one that finishes it.
 */
#include "targets/Vehicle.h"

#include "engine/core/FieldTraits.h"

namespace {
const bool registered = engine::Register<Vehicle>("Vehicle", [](engine::TypeBuilder<Vehicle>& t) {
  t.Field("damage", &Vehicle::damage);
  t.Op("DoDamage", &Vehicle::DoDamage);
});
}  // namespace

bool Vehicle::DoDamage() {
  // The old count is compared, so only the fifth hit, at damage 4, gives true.
  return damage++ == 4;
}
