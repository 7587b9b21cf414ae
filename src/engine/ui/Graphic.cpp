/*
 * Registers Graphic's color and raycastTarget by name during static initialisation; tint is left
 * out.
 */
#include "ui/Graphic.h"

#include "core/FieldTraits.h"

namespace engine {
namespace {
const bool registered = Register<Graphic>("Graphic", [](TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
});
}  // namespace
}  // namespace engine
