#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"

namespace {

using engine::Vec3;

// Counts the frames a renderer shows and keeps the sampling of the last frame's loose quads.
struct CountingDevice final : engine::GpuDevice {
  int* shown;
  std::vector<bool>* quadMips;
  CountingDevice(int* s, std::vector<bool>* m) : shown(s), quadMips(m) {}
  void BeginFrame(int, int) override { quadMips->clear(); }
  void SetViewport(const engine::Rect2&) override {}
  void SetScissor(const engine::Rect2&) override {}
  void Clear(bool, const engine::Color&, bool) override {}
  void SetView(const engine::ViewUniforms&) override {}
  // Arrays handed over where the recorder keeps them must be aligned to their type.
  int misaligned = 0;
  template <class T>
  void Check(std::span<const T> items) {
    misaligned += reinterpret_cast<std::uintptr_t>(items.data()) % alignof(T) != 0;
  }
  void UploadInstances(std::span<const engine::InstanceData> instances) override {
    Check(instances);
  }
  void DrawMesh(engine::Mesh&, engine::Texture*, const engine::DrawState&, std::size_t, std::size_t,
                std::size_t, std::size_t) override {}
  void DrawMeshRanges(engine::Mesh&, engine::Texture*, const engine::DrawState&, std::size_t,
                      const engine::IndexRange* ranges, std::size_t count) override {
    Check(std::span(ranges, count));
  }
  void UploadDynamic(std::span<const engine::Vertex> vertices,
                     std::span<const std::uint32_t> indices) override {
    Check(vertices);
    Check(indices);
  }
  void DrawDynamic(engine::Texture* texture, const engine::DrawState& state, std::size_t,
                   std::size_t) override {
    quadMips->push_back(state.mips);
    if (texture && texture == watched) {
      ++watchedDraws;
      if (watchedAlive.expired()) ++watchedDrawsAfterFreed;
    }
  }
  // A picture whose draws are counted, and whether it was still alive when drawn (compared by
  // address only: a freed one is never read).
  const engine::Texture* watched = nullptr;
  std::weak_ptr<engine::Texture> watchedAlive;
  int watchedDraws = 0, watchedDrawsAfterFreed = 0;
  void EndFrame() override { ++*shown; }
  // Layers: which exist, how often each was drawn into and put on the screen.
  struct LayerUse {
    int drawnInto = 0, shown = 0;
  };
  std::map<std::uint32_t, LayerUse> layers;
  int layersFreed = 0;
  bool BeginLayer(std::uint32_t id, const engine::Rect2&, bool) override {
    ++layers[id].drawnInto;
    return true;
  }
  void DrawLayer(std::uint32_t id, bool) override { ++layers.at(id).shown; }
  void FreeLayer(std::uint32_t id) override { layersFreed += static_cast<int>(layers.erase(id)); }
  bool ReadPixels(int, int, std::vector<std::uint8_t>&) override { return false; }
  std::string Describe() const override { return "counting"; }
};

class FrameSkipTest : public ::testing::Test {
 protected:
  // Draws the harness's scene with a device of its own, as a window would after each frame.
  void Draw() {
    drawing_.Render();
    drawing_.Present();
  }
  // A camera at the origin looking along +Z; flat ones show 100 pixels per unit on the
  // harness's 1280 x 720 screen.
  static void AddCamera(engine::Scene& s, bool flat) {
    auto* c = s.CreateObject("Camera")->AddComponent<engine::Camera>();
    c->orthographic = flat;
    c->orthographicSize = 3.6f;
  }
  static engine::SpriteRenderer* AddSprite(engine::Scene& s, float scale) {
    engine::GameObject* g = s.CreateObject("Picture");
    g->transform().SetPosition({0.3f, 0.2f, 5});
    g->transform().SetLocalScale(Vec3(scale));
    auto* r = g->AddComponent<engine::SpriteRenderer>();
    r->sprite.texture = engine::Texture::FromPixels(
        64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 128), "test picture");
    return r;
  }
  support::Harness harness_;
  int shown_ = 0;
  std::vector<bool> quadMips_;
  CountingDevice* device_ = new CountingDevice(&shown_, &quadMips_);
  engine::Renderer drawing_{std::unique_ptr<CountingDevice>(device_)};
};

TEST_F(FrameSkipTest, OnlyFramesThatShowSomethingNewAreDrawn) {
  engine::MeshRenderer* box = nullptr;
  harness_.BuildScene("Still", [&](engine::Scene& s) {
    AddCamera(s, false);
    engine::GameObject* g = s.CreateObject("Box");
    g->transform().SetPosition({0, 0, 5});
    box = g->AddComponent<engine::MeshRenderer>();
    box->mesh = engine::MeshKind::Cube;
  });
  harness_.Step();
  Draw();
  Draw();
  Draw();
  EXPECT_EQ(shown_, 1) << "nothing moved: the first frame stays on screen";
  box->transform().SetPosition({0.001f, 0, 5});
  Draw();
  EXPECT_EQ(shown_, 2) << "a moved box";
  box->color = engine::Color::Red();
  Draw();
  EXPECT_EQ(shown_, 3) << "a new colour";
  auto picture = engine::Texture::FromPixels(1, 1, {1, 2, 3, 255}, "test paint");
  box->texture = picture;
  Draw();
  picture->EditPixels()[0] = 200;
  Draw();
  EXPECT_EQ(shown_, 5) << "a new picture, then new pixels in it";
  drawing_.RedrawNext();
  Draw();
  EXPECT_EQ(shown_, 6) << "an uncovered window";
  Draw();
  EXPECT_EQ(drawing_.framesDrawn(), 6);
  EXPECT_EQ(device_->misaligned, 0);
}

TEST_F(FrameSkipTest, AFlatViewRedrawsASlowDriftOncePerPixel) {
  engine::SpriteRenderer* sprite = nullptr;
  harness_.BuildScene("Drift", [&](engine::Scene& s) {
    AddCamera(s, true);
    sprite = AddSprite(s, 1);
  });
  harness_.Step();
  // A tenth of a pixel a frame for 40 frames: four pixels.
  for (int i = 0; i < 40; ++i) {
    sprite->transform().SetPosition({0.3f + 0.001f * static_cast<float>(i), 0.2f, 5});
    Draw();
  }
  EXPECT_GE(shown_, 4);
  EXPECT_LE(shown_, 6);
}

TEST_F(FrameSkipTest, PicturesAtAboutTheirSizeAreSampledWithoutMipLevels) {
  struct Case {
    bool flat;
    float scale;  // 1: the 64 x 64 picture covers 64 x 64 pixels
    bool mips;
  };
  for (const Case& c : {Case{true, 0.25f, true}, Case{true, 1, false}, Case{true, 2, false},
                        Case{false, 1, true}}) {
    harness_.BuildScene("Sampling" + std::to_string(c.scale) + (c.flat ? "flat" : ""),
                        [&](engine::Scene& s) {
                          AddCamera(s, c.flat);
                          AddSprite(s, c.scale);
                        });
    harness_.Step();
    drawing_.RedrawNext();
    Draw();
    ASSERT_EQ(quadMips_.size(), 1u);
    EXPECT_EQ(quadMips_[0], c.mips) << "flat " << c.flat << ", scale " << c.scale;
  }
}

// A text laid out before a later one makes the glyph atlas grow is drawn from the image the atlas
// outgrew: that image must live until the frame is played back (opening the store freed it
// first, and the window crashed drawing from it).
TEST_F(FrameSkipTest, TextsDrawnFromAnOutgrownGlyphImageAreDrawnBeforeItIsFreed) {
  harness_.BuildScene("Texts", [](engine::Scene&) {});
  harness_.Step();
  engine::GlyphAtlas& atlas = engine::GlyphAtlas::Get();
  device_->watched = atlas.texture().get();
  device_->watchedAlive = atlas.texture();
  engine::TextStyle style;
  style.size = 24;
  engine::Draw2D::Text("GUN STORE", {10, 10, 400, 40}, style);
  std::string many;  // more letters than the atlas's first image holds
  for (char32_t cp = 0x100; cp < 0x500; ++cp) {
    many += static_cast<char>(0xC0 | (cp >> 6));
    many += static_cast<char>(0x80 | (cp & 0x3F));
  }
  engine::Draw2D::Text(many, {10, 60, 100000, 40}, style);
  Draw();
  ASSERT_NE(atlas.texture().get(), device_->watched) << "the atlas should have grown";
  EXPECT_GT(device_->watchedDraws, 0) << "the first text is drawn from the outgrown image";
  EXPECT_EQ(device_->watchedDrawsAfterFreed, 0);
  EXPECT_TRUE(device_->watchedAlive.expired()) << "and it is let go once the frame is drawn";
}

// Two flat cameras, the savanna behind and the controls in front, as the menus have them.
TEST_F(FrameSkipTest, AFlatCameraAtRestIsDrawnOnceIntoALayerAndShownFromItUntilItChanges) {
  engine::SpriteRenderer *back = nullptr, *front = nullptr;
  engine::Camera* hud = nullptr;
  harness_.BuildScene("Layers", [&](engine::Scene& s) {
    auto camera = [&](int layer, float depth, engine::ClearFlags clear) {
      auto* c = s.CreateObject("Camera")->AddComponent<engine::Camera>();
      c->orthographic = true;
      c->orthographicSize = 3.6f;
      c->depth = depth;
      c->clearFlags = clear;
      c->cullingMask.bits = 1u << layer;
      return c;
    };
    camera(8, 0, engine::ClearFlags::SolidColor);
    hud = camera(5, 1, engine::ClearFlags::DepthOnly);
    back = AddSprite(s, 1);
    back->gameObject().SetLayer(8);
    front = AddSprite(s, 1);
    front->gameObject().SetLayer(5);
  });
  harness_.Step();
  // The savanna moves a pixel every frame; the controls stay.
  float x = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      x += 0.01f;
      back->transform().SetPosition({x, 0.2f, 5});
      Draw();
    }
  };
  const int rest = engine::FrameRecorder::kRestFrames;
  frames(rest);
  EXPECT_TRUE(device_->layers.empty()) << "not at rest long enough yet";
  frames(3);
  ASSERT_EQ(device_->layers.size(), 1u) << "the controls, never the moving savanna";
  const CountingDevice::LayerUse controls = device_->layers.begin()->second;
  EXPECT_EQ(controls.drawnInto, 1);
  EXPECT_EQ(controls.shown, 3);
  EXPECT_EQ(drawing_.stats().layersReused, 1);

  drawing_.RedrawNext();
  frames(1);
  EXPECT_EQ(device_->layers.begin()->second.shown, 3) << "a frame asked for in full is drawn so";
  frames(1);
  EXPECT_EQ(device_->layers.begin()->second.shown, 4) << "and the layer is still good after it";

  front->color = engine::Color(1, 1, 1, 0.5f);
  frames(1);
  EXPECT_EQ(device_->layersFreed, 1) << "a changed camera lets go of its layer";
  frames(rest + 1);
  ASSERT_EQ(device_->layers.size(), 1u) << "and has one again once at rest";
  EXPECT_EQ(device_->layers.begin()->second.drawnInto, 1);

  hud->rect = {0, 0, 0.5f, 1};  // as a new window size would
  frames(1);
  EXPECT_EQ(device_->layersFreed, 2);
  frames(rest + 1);
  hud->clearFlags = engine::ClearFlags::Nothing;  // drawn over the savanna's depth now
  frames(rest + 1);
  EXPECT_EQ(device_->layersFreed, 3);
  EXPECT_TRUE(device_->layers.empty());

  hud->clearFlags = engine::ClearFlags::DepthOnly;
  frames(rest + 1);
  ASSERT_EQ(device_->layers.size(), 1u);
  harness_.BuildScene("Gone", [](engine::Scene&) {});
  harness_.Step();
  Draw();
  EXPECT_TRUE(device_->layers.empty()) << "the scene went, and its cameras' layers with it";

  // Beside a 3D view of the whole screen (a hunt), drawn every frame anyway, none is kept.
  harness_.BuildScene("Hunt", [&](engine::Scene& s) {
    AddCamera(s, false);  // the world, moving
    auto* controls = s.CreateObject("Controls")->AddComponent<engine::Camera>();
    controls->orthographic = true;
    controls->orthographicSize = 3.6f;
    controls->depth = 1;
    controls->clearFlags = engine::ClearFlags::DepthOnly;
    controls->cullingMask.bits = 1u << 5;
    back = AddSprite(s, 1);
    AddSprite(s, 1)->gameObject().SetLayer(5);
  });
  harness_.Step();
  frames(2 * rest);
  EXPECT_TRUE(device_->layers.empty());
  EXPECT_EQ(device_->misaligned, 0);
}

}  // namespace
