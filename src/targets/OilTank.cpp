/*
 * Counts hits on a tank and reports the one that finishes it.
 */
#include "targets/OilTank.h"

#include "engine/core/FieldTraits.h"

namespace {
const bool registered = engine::Register<OilTank>("OilTank", [](engine::TypeBuilder<OilTank>& t) {
  t.Field("damage", &OilTank::damage);
  t.Op("DoDamage", &OilTank::DoDamage);
});
}  // namespace

bool OilTank::DoDamage() {
  // The old count is compared, so damage 0, 1, 2 gives false, false, true.
  return damage++ == 2;
}
