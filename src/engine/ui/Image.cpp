/*
 * Draws a canvas image as one quad, a nine-part sliced grid or a partly filled quad. Draw first
 * fits the rectangle to the sprite's aspect ratio if asked, then chooses by imageType; a Sliced
 * image without a texture or border ends up as the plain quad.
 */
#include "ui/Image.h"

#include <algorithm>

#include "core/FieldTraits.h"
#include "render/Draw2D.h"
#include "render/Texture.h"

namespace engine {

template <>
struct EnumNames<ImageType> {
  static constexpr const char* kNames[] = {"Simple", "Sliced", "Filled"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* kNames[] = {"Horizontal", "Vertical"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 2;
};

namespace {
const bool registered = Register<Image>("Image", [](TypeBuilder<Image>& t) {
  t.Inherit<Graphic>();
  t.Field("sprite", &Image::sprite);
  t.Field("imageType", &Image::imageType);
  t.Field("border", &Image::border);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("preserveAspect", &Image::preserveAspect);
});

// Corners keep their scaled border size, edges stretch along one axis and the centre along both.
// The border holds left, bottom, right, top in texture pixels, and `tex` must not be null.
void DrawSliced(const Rect2& r, const Color& c, const std::shared_ptr<Texture>& tex,
                const Vec4& border, Vec2 scale, int order) {
  const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
  float l = border.x * scale.x, b = border.y * scale.y, rr = border.z * scale.x,
        t = border.w * scale.y;
  // A rectangle smaller than its borders shrinks them in proportion instead of overlapping.
  if (l + rr > r.w && l + rr > 0) {
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
    // column vanishes.
    const float k = r.w / (l + rr);
    l *= k;
    rr *= k;
  }
  if (b + t > r.h && b + t > 0) {
    const float k = r.h / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
  const float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};
  // Taken from the unscaled border, so a shrunken corner still shows its whole part of the
  // texture.
  const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
  const float vs[4] = {0, border.y / th, 1 - border.w / th, 1};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const Rect2 q{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      if (q.w <= 0 || q.h <= 0) continue;
      const Rect2 uv{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
      Draw2D::Quad(q, c, tex, uv, order);
    }
  }
}
}  // namespace

void Image::Draw(const RectTransform::Placement& where, int order) const {
  const Color c = drawColor();
  if (c.a <= 0) return;
  Rect2 r = where.Screen();
  if (r.w <= 0 || r.h <= 0) return;
  const std::shared_ptr<Texture>& tex = sprite.get();
  if (preserveAspect && tex && tex->width() > 0 && tex->height() > 0) {
    const float aspect = static_cast<float>(tex->width()) / static_cast<float>(tex->height());
    // The rectangle is too wide for the picture: 200 by 100 with a square texture becomes 100
    // wide, moved right by 50 to stay centred.
    if (r.w / r.h > aspect) {
      const float w = r.h * aspect;
      r.x += (r.w - w) * 0.5f;
      r.w = w;
    } else {
      const float h = r.w / aspect;
      r.y += (r.h - h) * 0.5f;
      r.h = h;
    }
  }
  switch (imageType) {
    case ImageType::Sliced:
      if (tex && border != Vec4(0, 0, 0, 0)) {
        // The absolute scale keeps border sizes positive when the object is mirrored.
        DrawSliced(r, c, tex, border, glm::abs(where.scale), order);
        return;
      }
      break;
    case ImageType::Filled: {
      const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
      if (amount <= 0) return;
      Rect2 uv{0, 0, 1, 1};
      if (fillMethod == FillMethod::Horizontal) {
        // Origin 1 fills from the far end. Width 200 at amount 0.25 moves x by 150 and leaves 50,
        // with uv from 0.75 to 1, so the picture is cropped and not squeezed.
        if (fillOrigin == 1) {
          r.x += r.w * (1 - amount);
          uv.x = 1 - amount;
        }
        r.w *= amount;
        uv.w = amount;
      } else {
        if (fillOrigin == 1) {
          r.y += r.h * (1 - amount);
          uv.y = 1 - amount;
        }
        r.h *= amount;
        uv.h = amount;
      }
      Draw2D::Quad(r, c, tex, uv, order);
      return;
    }
    case ImageType::Simple:
      break;
  }
  Draw2D::Quad(r, c, tex, {0, 0, 1, 1}, order);
}

}  // namespace engine
