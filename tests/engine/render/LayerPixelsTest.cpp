// Cameras kept in layers, in a real window: a frame that puts the cameras at rest on the screen
// from their layers shows the same pixels as the same frame drawn in full.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/FrameRecorder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/Harness.h"
#include "support/XvfbSuite.h"

namespace {

using engine::Vec3;

class LayerPixelsTest : public support::XvfbSuite<LayerPixelsTest> {};

// A picture whose colour and coverage change across it: partly clear, partly see-through.
std::shared_ptr<engine::Texture> Gradient(const std::string& name, bool seeThrough) {
  constexpr int n = 32;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
      p[0] = static_cast<std::uint8_t>(x * 8);
      p[1] = static_cast<std::uint8_t>(y * 8);
      p[2] = static_cast<std::uint8_t>(255 - x * 4);
      p[3] = seeThrough ? static_cast<std::uint8_t>(x < 4 ? 0 : 60 + y * 6) : 255;
    }
  return engine::Texture::FromPixels(n, n, std::move(px), name);
}

// The immediate-mode layer over the cameras: a see-through quad, clipped.
struct Overlay : engine::Component {
  void OnGUI() override {
    engine::Draw2D::PushClip({40, 30, 90, 60});
    engine::Draw2D::Quad({20, 20, 120, 120}, {1, 0.8f, 0.1f, 0.6f});
    engine::Draw2D::PopClip();
  }
};

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

Picture Load(const std::filesystem::path& file) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &channels, 3);
  if (!data) return p;
  p.rgb.assign(data, data + static_cast<std::size_t>(p.w * p.h * 3));
  stbi_image_free(data);
  return p;
}

TEST_F(LayerPixelsTest, CamerasFromTheirLayersLookAsIfDrawnDirectly) {
  if (!Ready()) return;
  support::TempDir dir;
  const auto window = OpenWindow(320, 180, dir.path());
  ASSERT_NE(window, nullptr);
  engine::Application& app = *window;
  auto* renderer = app.runtime().Get<engine::Renderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_FALSE(renderer->headless());

  engine::SpriteRenderer* moving = nullptr;
  app.runtime().scenes().RegisterBuilder("Layers", [&](engine::Scene& s) {
    // 100 pixels per unit on the 320 x 180 window.
    auto camera = [&](int layer, float depth, engine::ClearFlags clear) {
      auto* c = s.CreateObject("Camera")->AddComponent<engine::Camera>();
      c->orthographic = true;
      c->orthographicSize = 0.9f;
      c->depth = depth;
      c->clearFlags = clear;
      c->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
      c->cullingMask.bits = 1u << layer;
      return c;
    };
    camera(8, 0, engine::ClearFlags::SolidColor);
    // Over the other, in part of the window only.
    camera(5, 1, engine::ClearFlags::DepthOnly)->rect = {0.2f, 0.1f, 0.7f, 0.8f};
    auto sprite = [&](const char* name, int layer, Vec3 at, float scale, bool seeThrough) {
      engine::GameObject* g = s.CreateObject(name);
      g->SetLayer(layer);
      g->transform().SetPosition(at);
      g->transform().SetLocalScale(Vec3(scale));
      auto* r = g->AddComponent<engine::SpriteRenderer>();
      r->sprite.texture = Gradient(name, seeThrough);
      return r;
    };
    moving = sprite("Drifting", 8, {-0.8f, 0, 5}, 3, false);
    sprite("Glass", 5, {0.3f, 0.1f, 4}, 2.5f, true)->color = {1, 1, 1, 0.7f};
    // Opaque, with leaf-like edges: what its clip lets through covers the pixel outright.
    engine::GameObject* box = s.CreateObject("Box");
    box->SetLayer(5);
    box->transform().SetPosition({-0.2f, -0.2f, 3});
    box->transform().SetLocalScale(Vec3(0.6f));
    box->transform().SetRotation(engine::Quat(glm::radians(Vec3(30, 40, 0))));
    auto* mesh = box->AddComponent<engine::MeshRenderer>();
    mesh->mesh = engine::MeshKind::Cube;
    mesh->texture = Gradient("Leaves", true);
    s.CreateObject("Overlay")->AddComponent<Overlay>();
  });
  app.runtime().scenes().LoadNow("Layers");
  ASSERT_NE(moving, nullptr);
  renderer->SetCapture(true);

  // The drifting picture moves a pixel a frame; the rest stays long enough to be kept.
  float x = -0.8f;
  for (int i = 0; i < engine::FrameRecorder::kRestFrames + 5; ++i) {
    x += 0.01f;
    moving->transform().SetPosition({x, 0, 5});
    app.Frame(1.0f / 60);
  }
  EXPECT_EQ(renderer->stats().layersReused, 2) << "the front camera and the 2D layer";
  const auto fromLayers = dir.path() / "layers.png", direct = dir.path() / "direct.png";
  ASSERT_TRUE(renderer->WriteScreenshot(fromLayers));
  renderer->RedrawNext();
  app.Frame(1.0f / 60);
  EXPECT_EQ(renderer->stats().layersReused, 0);
  ASSERT_TRUE(renderer->WriteScreenshot(direct));

  const Picture a = Load(fromLayers), b = Load(direct);
  ASSERT_EQ(a.rgb.size(), 320u * 180u * 3u);
  ASSERT_EQ(a.rgb.size(), b.rgb.size());
  int worst = 0;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) {
    const int d = std::abs(a.rgb[i] - b.rgb[i]);
    worst = std::max(worst, d);
    differing += d > 0;
  }
  EXPECT_LE(worst, 2) << differing << " of " << a.rgb.size() << " channels differ";
  // Something of each camera is in the picture: more than the background colour alone.
  const auto at = [&](int px, int py) {  // from the top left
    const std::size_t i = (static_cast<std::size_t>(py) * 320 + static_cast<std::size_t>(px)) * 3;
    return std::vector<int>{b.rgb[i], b.rgb[i + 1], b.rgb[i + 2]};
  };
  EXPECT_NE(at(5, 5), at(200, 60)) << "the see-through picture over the background";
  EXPECT_NE(at(5, 5), at(70, 130)) << "the clipped 2D quad";
}

}  // namespace
