/*
 * Scales a GUI texture's pixel inset once, at Start, from the design screen to the real one
 * through Utils_new.
 */
#include "ui/MultiresolutionObject.h"

#include "engine/core/FieldTraits.h"
#include "ui/Utils_new.h"

namespace {
const bool registered = engine::Register<MultiresolutionObject>(
    "MultiresolutionObject", [](engine::TypeBuilder<MultiresolutionObject>& t) {
      t.Field("texture", &MultiresolutionObject::texture);
    });
}  // namespace

void MultiresolutionObject::Start() {
  if (!texture) texture = GetComponent<engine::GuiTexture>();
  engine::GuiTexture* gui = texture.get();
  if (!gui) return;
  // On a 1600 x 960 screen an inset of (80, 48, 400, 240) becomes (160, 96, 800, 480).
  const engine::Rect2 r = gui->pixelInset;
  gui->pixelInset = {Utils_new::getX(r.x), Utils_new::getY(r.y), Utils_new::getX(r.w),
                     Utils_new::getY(r.h)};
}
