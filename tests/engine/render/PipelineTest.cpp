// The GL device's pipelines in a real window (under Xvfb): whichever of them a draw takes, the
// colour on screen is what the surface, its picture, the light and the fog make of it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/Harness.h"
#include "support/XvfbSuite.h"

namespace {

using engine::Color;
using engine::Vec3;

class PipelineTest : public support::XvfbSuite<PipelineTest> {
 protected:
  void SetUp() override {
    XvfbSuite::SetUp();
    if (!Ready()) return;
    support::UseServer(*server_);
    engine::Log::SetQuiet(true);
  }
};

// A picture whose left half is `left` and right half `right` (RGBA, 0-255).
std::shared_ptr<engine::Texture> Halves(std::array<std::uint8_t, 4> left,
                                        std::array<std::uint8_t, 4> right) {
  constexpr int n = 8;
  std::vector<std::uint8_t> px;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      for (std::uint8_t c : x < n / 2 ? left : right) px.push_back(c);
  auto t = engine::Texture::FromPixels(n, n, std::move(px), "halves");
  t->smooth = false;
  return t;
}

struct Case {
  const char* what;
  // Sets up the quad in front of the camera (and the scene's light and fog).
  void (*make)(engine::Scene&, engine::MeshRenderer&);
  Color left, right;  // expected on the quad's left and right halves, over a black background
};

void Plain(engine::Scene&, engine::MeshRenderer& r) {
  r.color = {0.8f, 0.4f, 0.2f, 1};
}
void Fogged(engine::Scene& s, engine::MeshRenderer& r) {
  r.color = {0.8f, 0.4f, 0.2f, 1};
  auto* fog = s.CreateObject("Air")->AddComponent<engine::RenderSettings>();
  fog->fogMode = engine::FogMode::Linear;
  fog->fogColor = {0.2f, 0.6f, 1.0f, 1};
  fog->fogStart = 0;
  fog->fogEnd = 20;  // the quad's corners are 11.5 away: 43% of its own colour left
}
void Lit(engine::Scene& s, engine::MeshRenderer& r) {
  r.color = {0.5f, 0.5f, 0.5f, 1};
  r.lit = true;
  auto* air = s.CreateObject("Air")->AddComponent<engine::RenderSettings>();
  air->ambientColor = {0.2f, 0.2f, 0.2f, 1};
  engine::GameObject* sun = s.CreateObject("Sun");
  sun->transform().SetRotation(engine::LookRotation(engine::kForward));  // straight at the quad
  sun->AddComponent<engine::Light>()->color = {1, 1, 1, 1};
}
void CutOut(engine::Scene&, engine::MeshRenderer& r) {
  r.color = {1, 1, 1, 1};
  r.texture = Halves({0, 255, 0, 255}, {255, 0, 0, 0});  // a leaf: the right half is a hole
}
void Blended(engine::Scene&, engine::MeshRenderer& r) {
  r.transparent = true;
  r.color = {1, 1, 1, 0.5f};
  r.texture = Halves({200, 100, 40, 255}, {255, 255, 255, 0});
}
void BlendedInFog(engine::Scene& s, engine::MeshRenderer& r) {
  Blended(s, r);
  Fogged(s, r);
  r.color = {1, 1, 1, 0.5f};
}
void Coverage(engine::Scene&, engine::MeshRenderer& r) {
  r.transparent = true;
  // One channel: white where it is set (a glyph), whatever the surface's own colour channels.
  std::vector<std::uint8_t> cov;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) cov.push_back(x < 4 ? 255 : 0);
  r.texture = engine::Texture::FromCoverage(8, 8, std::move(cov), "glyph");
  r.texture->smooth = false;
}

TEST_F(PipelineTest, EachKindOfSurfaceShowsItsColour) {
  const Case cases[] = {
      {"plain colour", Plain, {0.8f, 0.4f, 0.2f}, {0.8f, 0.4f, 0.2f}},
      {"plain colour in fog", Fogged, {0.455f, 0.515f, 0.66f}, {0.455f, 0.515f, 0.66f}},
      // The sun straight on: ambient (a little more from the sky above when the normal points
      // up; here it points at the camera) plus the full light.
      {"lit colour", Lit, {0.58f, 0.58f, 0.58f}, {0.58f, 0.58f, 0.58f}},
      {"picture with a hole", CutOut, {0, 1, 0}, {0, 0, 0}},
      {"blended picture", Blended, {0.39f, 0.2f, 0.08f}, {0, 0, 0}},
      {"blended picture in fog", BlendedInFog, {0.224f, 0.256f, 0.321f}, {0, 0, 0}},
      {"coverage", Coverage, {1, 1, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    engine::AppOptions o;
    o.dataDir = dir.path();
    o.width = 320;
    o.height = 200;
    engine::Application app(std::move(o));
    ASSERT_TRUE(app.SetUpPlatform());
    app.runtime().scenes().RegisterBuilder("Quad", [&c](engine::Scene& s) {
      engine::GameObject* cam = s.CreateObject("Camera");
      auto* camera = cam->AddComponent<engine::Camera>();
      camera->clearFlags = engine::ClearFlags::SolidColor;
      camera->backgroundColor = Color::Black();
      engine::GameObject* quad = s.CreateObject("Quad");
      quad->transform().SetPosition({0, 0, 10});
      quad->transform().SetLocalScale({8, 8, 1});
      auto* r = quad->AddComponent<engine::MeshRenderer>();
      r->mesh = engine::MeshKind::Quad;
      r->lit = false;
      r->doubleSided = true;
      c.make(s, *r);
    });
    app.runtime().scenes().LoadNow("Quad");
    auto* renderer = app.runtime().Get<engine::Renderer>();
    renderer->SetCapture(true);
    for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60);
    const auto shot = dir.path() / "quad.png";
    ASSERT_TRUE(renderer->WriteScreenshot(shot));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    // A quarter of the way in from each side of the quad's middle row.
    auto at = [&](int x) {
      const unsigned char* p = px + (static_cast<std::size_t>(h / 2) * w + x) * 3;
      return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto left = at(w / 2 - w / 16), right = at(w / 2 + w / 16);
    for (int k = 0; k < 3; ++k) {
      const float wantL = k == 0 ? c.left.r : k == 1 ? c.left.g : c.left.b;
      const float wantR = k == 0 ? c.right.r : k == 1 ? c.right.g : c.right.b;
      EXPECT_NEAR(left[k], wantL * 255, 4) << "left, channel " << k;
      EXPECT_NEAR(right[k], wantR * 255, 4) << "right, channel " << k;
    }
    stbi_image_free(px);
  }
}

}  // namespace
