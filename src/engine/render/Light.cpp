/*
 * Keeps enabled lights in a shared list and picks the main one by scanning it for the highest
 * intensity.
 */
#include "render/Light.h"

#include "core/FieldTraits.h"
#include "core/Transform.h"
#include "render/RenderList.h"

namespace engine {
namespace {
const bool registered = Register<Light>("Light", [](TypeBuilder<Light>& t) {
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
});
}  // namespace

void Light::OnEnable() {
  RenderList<Light>::Add(this);
}
void Light::OnDisable() {
  RenderList<Light>::Remove(this);
}
// The list holds raw pointers, so a light must leave it before its memory goes.
Light::~Light() {
  RenderList<Light>::Remove(this);
}

Light* Light::Main() {
  Light* best = nullptr;
  // The comparison is strict, so equal intensities keep the light listed first.
  for (Light* l : RenderList<Light>::All())
    if (!best || l->intensity > best->intensity) best = l;
  return best;
}

Vec3 Light::direction() const {
  return glm::normalize(transform().forward());
}

}  // namespace engine
