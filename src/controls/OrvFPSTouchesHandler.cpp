/*
 * Forwards the position of each drag callback to the matching class-wide event and skips the raise
 * when nobody is subscribed; no position is kept, so a listener that needs movement must
 * difference positions itself.
 */
#include "controls/OrvFPSTouchesHandler.h"

#include "engine/core/FieldTraits.h"

namespace {
const bool registered = engine::Register<OrvFPSTouchesHandler>(
    "OrvFPSTouchesHandler", [](engine::TypeBuilder<OrvFPSTouchesHandler>&) {});
}  // namespace

void OrvFPSTouchesHandler::OnBeginDrag(const engine::PointerEvent& data) {
  if (!onTouchBeginEvent.Empty()) onTouchBeginEvent.Raise(data.position);
}

void OrvFPSTouchesHandler::OnDrag(const engine::PointerEvent& data) {
  if (!onTouchMovEvent.Empty()) onTouchMovEvent.Raise(data.position);
}

void OrvFPSTouchesHandler::OnEndDrag(const engine::PointerEvent& data) {
  if (!onTouchEndEvent.Empty()) onTouchEndEvent.Raise(data.position);
}
