/*
 * Registers the colour and raycast flag by name, for graphics such as Image to inherit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldTraits.h"

namespace engine {
namespace {
const bool registered = Register<Graphic>("Graphic", [](TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
});
}  // namespace
}  // namespace engine
