/*
 * Registers the component under its name and exposes Show and Hide as named operations.
 */
#include "ui/ObjectSwitch.h"

#include "engine/core/FieldTraits.h"

namespace {
const bool registered =
    engine::Register<ObjectSwitch>("ObjectSwitch", [](engine::TypeBuilder<ObjectSwitch>& t) {
      t.Op("Show", &ObjectSwitch::Show);
      t.Op("Hide", &ObjectSwitch::Hide);
    });
}  // namespace
