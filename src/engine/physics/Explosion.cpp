/*
 * Pushes the bodies around the object once at Start and again whenever Explode is called, centred
 * on the object's position at that moment.
 */
#include "physics/Explosion.h"

#include "core/FieldTraits.h"
#include "core/Transform.h"
#include "physics/Physics.h"

namespace engine {

namespace {
const bool registered = Register<Explosion>("Explosion", [](TypeBuilder<Explosion>& t) {
  t.Field("power", &Explosion::power);
  t.Field("radius", &Explosion::radius);
  t.Field("upwardsModifier", &Explosion::upwardsModifier);
  t.Field("mode", &Explosion::mode);
  t.Op("Explode", &Explosion::Explode);
});
}  // namespace

void Explosion::Start() {
  Explode();
}

void Explosion::Explode() {
  // Written as a negation so that a NaN radius stops here too; negative power passes.
  if (power == 0 || !(radius > 0)) return;
  Physics::AddExplosionForce(power, transform().position(), radius, upwardsModifier, mode);
}

}  // namespace engine
