#pragma once
#include "core/Component.h"
#include "core/Fadeable.h"
#include "render/Mesh.h"
#include "render/Sprite.h"

namespace engine {

// A sprite drawn in the world, in its object's XY plane (seen from -Z, where a camera looking
// along +Z stands), tinted by `color`. Sprites are blended after the opaque world, in order of
// `sortOrder`, then far to near. Menus are built from these.
class SpriteRenderer final : public Component, public Fadeable {
 public:
  Sprite sprite;
  Color color = Color::White();
  int sortOrder = 0;
  bool flipX = false;
  bool flipY = false;
  bool lit = false;

  void SetSprite(Sprite s) { sprite = std::move(s); }
  // The world corners of the drawn quad: bottom left, bottom right, top left, top right.
  void Corners(Vec3 out[4]) const;
  Bounds worldBounds() const;

  // Fades drive the tint's alpha.
  float alpha() const override { return color.a; }
  void SetAlpha(float a) override { color.a = a; }

  void OnEnable() override;
  void OnDisable() override;
  ~SpriteRenderer() override;
};

}  // namespace engine
