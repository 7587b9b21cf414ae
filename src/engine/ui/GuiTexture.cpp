/*
 * Registers the component's fields and queues its rectangle as one quad, with depth as the draw
 * order. Enabling and disabling add it to and remove it from the event system, whose Render calls
 * Draw.
 */
#include "ui/GuiTexture.h"

#include "core/FieldTraits.h"
#include "ui/EventSystem.h"
#include "ui/RectFields.h"

namespace engine {
namespace {
const bool registered = Register<GuiTexture>("GuiTexture", [](TypeBuilder<GuiTexture>& t) {
  t.Field("texture", &GuiTexture::texture);
  t.Field("pixelInset", &GuiTexture::pixelInset);
  t.Field("color", &GuiTexture::color);
  t.Field("depth", &GuiTexture::depth);
});
}  // namespace

void GuiTexture::Draw() const {
  if (color.a <= 0 || pixelInset.w == 0 || pixelInset.h == 0) return;
  Draw2D::Quad(pixelInset, color, texture.get(), {0, 0, 1, 1}, depth);
}

void GuiTexture::OnEnable() {
  if (EventSystem* es = EventSystem::Current()) es->Add(*this);
}

void GuiTexture::OnDisable() {
  // Current is null when no runtime exists.
  if (EventSystem* es = EventSystem::Current()) es->Remove(*this);
}

}  // namespace engine
