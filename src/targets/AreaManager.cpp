/*
 * Registers AreaManager under its name, with no fields or operations.
 */
#include "targets/AreaManager.h"

#include "engine/core/FieldTraits.h"

namespace {
const bool registered =
    engine::Register<AreaManager>("AreaManager", [](engine::TypeBuilder<AreaManager>&) {});
}  // namespace
