/*
 * Registers FpsPlayer by name during static initialisation and exposes its two flags as named
 * fields.
 */
#include "fps/FpsPlayer.h"

#include "core/FieldTraits.h"

namespace engine {
namespace {
const bool registered = Register<FpsPlayer>("FpsPlayer", [](TypeBuilder<FpsPlayer>& t) {
  t.Field("sightRaised", &FpsPlayer::sightRaised);
  t.Field("levelRestarting", &FpsPlayer::levelRestarting);
});
}  // namespace
}  // namespace engine
