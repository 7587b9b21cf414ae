/*
 * Relays begin-drag and drag with the whole pointer event, leaving the conversion of positions to
 * the listener; a drag's end is not relayed.
 */
#include "controls/TouchesHandler.h"

#include "engine/core/FieldTraits.h"

namespace {
const bool registered = engine::Register<TouchesHandler>(
    "TouchesHandler", [](engine::TypeBuilder<TouchesHandler>&) {});
}  // namespace

void TouchesHandler::OnBeginDrag(const engine::PointerEvent& data) {
  if (!THonDragBegin.Empty()) THonDragBegin.Raise(data);
}

void TouchesHandler::OnDrag(const engine::PointerEvent& data) {
  if (!THonDrag.Empty()) THonDrag.Raise(data);
}
