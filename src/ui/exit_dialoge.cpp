/*
 * Registers the marker type by name, without fields or operations.
 */
#include "ui/exit_dialoge.h"

#include "engine/core/FieldTraits.h"

namespace {
const bool registered =
    engine::Register<exit_dialoge>("exit_dialoge", [](engine::TypeBuilder<exit_dialoge>&) {});
}  // namespace
