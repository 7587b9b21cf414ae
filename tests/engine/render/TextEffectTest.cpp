// Outlined and shadowed texts in a real window: each glyph is one quad that the glyph shader
// draws its effects from, and the picture must be the one that offset copies of the glyphs,
// blended in turn, make (how such texts were drawn before, and still the plainest statement of
// the look).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "support/Harness.h"
#include "support/XvfbSuite.h"

namespace {

using engine::Color;
using engine::Rect2;
using engine::TextStyle;
using engine::Vec2;

struct Case {
  const char* text;
  float size;
  bool outline, shadow;
  Color color, effect;
};

// Every frame: each case's text at the left, and beside it, a whole number of pixels to the
// right, the same text as copies of its glyphs: the shadow's, the outline's eight, the letters.
struct Pairs final : engine::Component {
  std::vector<Case> cases;
  static constexpr float kShift = 400;
  static Rect2 Box(std::size_t i) { return {20, 20 + 70 * static_cast<float>(i), 360, 60}; }
  static TextStyle Style(const Case& c) {
    TextStyle s;
    s.size = c.size;
    s.color = c.color;
    s.effectColor = c.effect;
    s.outline = c.outline;
    s.shadow = c.shadow;
    s.bold = true;
    return s;
  }
  void Update() override {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      const TextStyle style = Style(c);
      engine::Draw2D::Text(c.text, Box(i), style);
      Rect2 box = Box(i);
      box.x += kShift;
      const auto glyphs = engine::LayoutText(c.text, box, style);
      const auto atlas = engine::GlyphAtlas::Get().texture();
      const float d = std::max(1.0f, c.size / 20);
      Color effect = c.effect;
      effect.a *= c.color.a;
      auto copies = [&](Vec2 shift, const Color& color) {
        for (const engine::GlyphQuad& g : glyphs)
          engine::Draw2D::Quad({g.rect.x + shift.x, g.rect.y + shift.y, g.rect.w, g.rect.h}, color,
                               atlas, g.uv);
      };
      if (c.shadow) copies({d, -d}, effect);
      if (c.outline)
        for (const Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}, Vec2{0.7f, 0.7f},
                               Vec2{-0.7f, 0.7f}, Vec2{0.7f, -0.7f}, Vec2{-0.7f, -0.7f}})
          copies(dir * d, effect);
      copies({0, 0}, c.color);
    }
  }
};

class TextEffectTest : public support::XvfbSuite<TextEffectTest> {};

TEST_F(TextEffectTest, OneQuadAGlyphDrawsWhatOffsetCopiesDrew) {
  support::TempDir dir;
  const auto window = OpenWindow(800, 420, dir.path());
  ASSERT_NE(window, nullptr);
  engine::Application& app = *window;
  auto* renderer = app.runtime().Get<engine::Renderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_FALSE(renderer->headless());
  renderer->SetCapture(true);

  const Color gold{1, 0.84f, 0.37f, 1}, dark{0, 0, 0, 0.75f};
  // Large letters and small ones (sampled through mip levels, and reaching further than the
  // gaps between glyphs in the atlas), kerned capitals whose outlines reach into their
  // neighbours' letters, each effect alone and both, a faded text.
  const std::vector<Case> cases = {
      {"AVATAR Wy", 40, true, false, gold, dark},
      {"Total cash 100", 10, true, true, Color::White(), dark},
      {"LEVEL COMPLETE", 22, false, true, gold, {0.1f, 0.2f, 0.9f, 0.9f}},
      {"TALLGRASS", 30, true, true, {0.96f, 0.94f, 0.85f, 0.6f}, {0, 0, 0, 0.55f}},
      {"rate us", 13, true, false, {0.2f, 0.9f, 0.3f, 1}, {0.9f, 0.1f, 0.1f, 1}},
  };
  app.runtime().scenes().RegisterBuilder("Effects", [&](engine::Scene& s) {
    auto* cam = s.CreateObject("Camera")->AddComponent<engine::Camera>();
    cam->clearFlags = engine::ClearFlags::SolidColor;
    cam->backgroundColor = {0.45f, 0.55f, 0.65f, 1};
    s.CreateObject("Texts")->AddComponent<Pairs>()->cases = cases;
  });
  app.runtime().scenes().LoadNow("Effects");
  for (int i = 0; i < 3; ++i) {
    renderer->RedrawNext();
    app.Frame(1.0f / 60);
  }
  const auto shot = dir.path() / "effects.png";
  ASSERT_TRUE(renderer->WriteScreenshot(shot));
  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(shot.c_str(), &w, &h, &n, 3),
                                                     stbi_image_free);
  ASSERT_TRUE(px);
  ASSERT_EQ(w, 800);
  const auto at = [&](int x, int y, int c) {
    return static_cast<int>(px.get()[(static_cast<std::size_t>(h - 1 - y) * w + x) * 3 + c]);
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Rect2 box = Pairs::Box(i);
    int worst = 0, inked = 0;
    for (int y = static_cast<int>(box.y) - 8; y < static_cast<int>(box.y + box.h) + 8; ++y)
      for (int x = static_cast<int>(box.x) - 8; x < static_cast<int>(box.x + box.w) + 8; ++x) {
        int diff = 0, ink = 0;
        for (int c = 0; c < 3; ++c) {
          diff = std::max(diff, std::abs(at(x, y, c) - at(x + static_cast<int>(Pairs::kShift), y, c)));
          ink = std::max(ink, std::abs(at(x, y, c) - at(5, 5, c)));
        }
        worst = std::max(worst, diff);
        inked += ink > 40;
      }
    // The copies' blends round at every layer, the shader's composition once.
    EXPECT_LE(worst, 6) << cases[i].text;
    EXPECT_GT(inked, 200) << cases[i].text << ": nothing drawn";
  }
}

}  // namespace
