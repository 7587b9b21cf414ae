#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/Harness.h"

namespace {

using engine::Vec3;

class RendererTest : public ::testing::Test {
 protected:
  // Headless runs build draw lists only when asked: these tests read their counters.
  RendererTest() { renderer().SetBuildDrawLists(true); }
  engine::Renderer& renderer() { return *harness_.runtime().Get<engine::Renderer>(); }
  // A camera at the origin looking along +Z.
  static engine::Camera* AddCamera(engine::Scene& s) {
    engine::GameObject* g = s.CreateObject("Main Camera");
    g->tag = "MainCamera";
    return g->AddComponent<engine::Camera>();
  }
  // Returns the renderer, so a caller can go on to set its texture, lighting, layer or active
  // state while the scene is being built.
  static engine::MeshRenderer* AddMesh(engine::Scene& s, engine::MeshKind kind, const Vec3& at,
                                       const engine::Color& color = engine::Color::White()) {
    engine::GameObject* g = s.CreateObject("Mesh");
    g->transform().SetPosition(at);
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->mesh = kind;
    r->color = color;
    return r;
  }
  // As a member it is built before the constructor's body runs, which already reaches the renderer
  // through it.
  support::Harness harness_;
};

TEST_F(RendererTest, HeadlessRunsHaveARendererWithoutDevice) {
  ASSERT_NE(harness_.runtime().Get<engine::Renderer>(), nullptr);
  EXPECT_TRUE(renderer().headless());
}

TEST_F(RendererTest, MeshesBatchByMaterialWhateverTheirColour) {
  // 300 renderers of three shapes in many colours, two of them also textured or unlit.
  auto texture = engine::Texture::FromPixels(1, 1, {10, 200, 10, 255}, "test green");
  harness_.BuildScene("Batches", [&](engine::Scene& s) {
    AddCamera(s);
    const engine::MeshKind kinds[] = {engine::MeshKind::Cube, engine::MeshKind::Sphere,
                                      engine::MeshKind::Capsule};
    // The grid spans x from -10 to 9 and y from -7 to 7 at z 30, all inside the camera's view, so
    // none of the 300 is culled and meshesDrawn can be checked exactly.
    for (int i = 0; i < 300; ++i) {
      auto* r = AddMesh(s, kinds[i % 3],
                        {static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 7, 30},
                        {static_cast<float>(i) / 300, 0.5f, 1 - static_cast<float>(i) / 300, 1});
      if (i % 50 == 0) r->SetMainTexture(texture);
      if (i % 75 == 1) r->lit = false;
    }
  });
  harness_.Step();
  const engine::RenderStats& st = renderer().stats();
  EXPECT_EQ(st.meshesDrawn, 300);
  // The sky, then one draw per (shape, texture, lit) that occurs; colour is per instance.
  std::set<std::tuple<int, bool, bool>> materials;
  // Repeats the conditions of the scene above, so the two must change together. It gives 7
  // entries: three plain shapes, three textured (i = 0, 50, 100 hit each shape) and one unlit,
  // since 1, 76, 151 and 226 all leave remainder 1 when divided by 3. With the sky that makes 8
  // draws.
  for (int i = 0; i < 300; ++i) materials.insert({i % 3, i % 50 == 0, i % 75 == 1});
  EXPECT_EQ(st.drawCalls, 1 + static_cast<int>(materials.size()));
  EXPECT_LE(st.drawCalls, 100);
}

TEST_F(RendererTest, CullsWhatNoCameraCanSee) {
  harness_.BuildScene("Culling", [&](engine::Scene& s) {
    engine::Camera* cam = AddCamera(s);
    cam->farClipPlane = 100;
    // Clears bit 9 alone, so the camera sees every layer but the one given to the masked cube
    // below.
    cam->cullingMask.bits = ~(1u << 9);
    AddMesh(s, engine::MeshKind::Cube, {0, 0, 10});    // ahead
    AddMesh(s, engine::MeshKind::Cube, {0, 0, -10});   // behind
    AddMesh(s, engine::MeshKind::Cube, {200, 0, 10});  // far off to the side
    AddMesh(s, engine::MeshKind::Cube, {0, 0, 150});   // beyond the far plane
    AddMesh(s, engine::MeshKind::Cube, {0, 0, 0.5f});  // straddling the near plane
    AddMesh(s, engine::MeshKind::Cube, {0, 0, 20})->gameObject().SetLayer(9);  // masked out
    auto* hidden = AddMesh(s, engine::MeshKind::Cube, {0, 0, 12});
    hidden->gameObject().SetActive(false);
  });
  harness_.Step();
  // The two drawn are the cube at z 10 and the one at z 0.5, which must not be dropped for lying
  // partly in front of the near plane.
  EXPECT_EQ(renderer().stats().meshesDrawn, 2);
  // Behind, to the side and beyond the far plane make three. The masked and the inactive cube
  // appear in neither counter, so culled means rejected by the view's shape only.
  EXPECT_EQ(renderer().stats().meshesCulled, 3);
}

TEST_F(RendererTest, ACameraPaintedOverByALaterOneIsNotDrawn) {
  struct Case {
    engine::ClearFlags laterClears;
    engine::Vec4 laterRect;
    int drawn;
  };
  int n = 0;
  for (const Case& c : {Case{engine::ClearFlags::Sky, {0, 0, 1, 1}, 1},
                        Case{engine::ClearFlags::SolidColor, {0, 0, 1, 1}, 1},
                        Case{engine::ClearFlags::DepthOnly, {0, 0, 1, 1}, 2},
                        Case{engine::ClearFlags::Sky, {0, 0, 0.5f, 1}, 2}}) {
    harness_.BuildScene("Covered" + std::to_string(n++), [&](engine::Scene& s) {
      AddCamera(s);
      auto* later = s.CreateObject("Later")->AddComponent<engine::Camera>();
      later->depth = 5;
      later->clearFlags = c.laterClears;
      later->rect = c.laterRect;
      AddMesh(s, engine::MeshKind::Cube, {0, 0, 10});
    });
    harness_.Step();
    EXPECT_EQ(renderer().stats().cameras, c.drawn) << "case " << n;
  }
}

// Queues one quad and one outlined text every frame, as a HUD would.
struct OverlayQueuer : engine::Component {
  void Update() override {
    engine::Draw2D::Quad({10, 10, 100, 50}, engine::Color::Red());
    engine::TextStyle style;
    style.outline = true;
    engine::Draw2D::Text("Hi", {0, 0, 200, 40}, style);
  }
};

TEST_F(RendererTest, OverlayQueueIsDrawnAndClearedEveryFrame) {
  harness_.BuildScene("Overlay", [&](engine::Scene& s) {
    AddCamera(s);
    s.CreateObject("Hud")->AddComponent<OverlayQueuer>();
  });
  // Two frames are needed: a queue that was never cleared would hold four commands after the
  // second, while one frame could not tell the difference.
  harness_.Step(2);
  // The queue holds exactly the frame just drawn.
  EXPECT_EQ(engine::Draw2D::Commands().size(), 2u);
  // The sky, then two runs: the plain quad, then the text's glyphs (outline and letters).
  EXPECT_EQ(renderer().stats().drawCalls, 1 + 2);
  // One quad for each letter of "Hi": the outline adds nothing to this count.
  EXPECT_EQ(renderer().stats().textQuads, 2);
}

// An outlined text costs a quad a glyph, in the world as in the overlay (its outline is drawn by
// the glyph shader, not by eight more copies of every glyph).
TEST_F(RendererTest, OutlinedTextIsOneQuadAGlyph) {
  harness_.BuildScene("Outlined", [&](engine::Scene& s) {
    AddCamera(s);
    s.CreateObject("Hud")->AddComponent<OverlayQueuer>();
    engine::GameObject* sign = s.CreateObject("Sign");
    sign->transform().SetPosition({0, 0, 5});
    auto* text = sign->AddComponent<engine::TextMesh>();
    text->text = "Hi";
    text->outline = true;
  });
  harness_.Step(2);
  EXPECT_EQ(renderer().stats().textQuads, 2 + 2);
}

TEST_F(RendererTest, ScreenshotWithoutAFrameSaysSo) {
  harness_.BuildScene("Empty", [&](engine::Scene& s) { AddCamera(s); });
  // A step has run by now, yet a headless run leaves no picture to save, so the call must return
  // false, log the reason and create no file.
  harness_.Step();
  engine::Log::StartCapture();
  EXPECT_FALSE(renderer().WriteScreenshot(harness_.dataDir() / "shot.png"));
  EXPECT_NE(engine::Log::StopCapture().find("no frame was drawn"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(harness_.dataDir() / "shot.png"));
}

TEST_F(RendererTest, FilesDescribeRenderers) {
  harness_.BuildScene("Files", [&](engine::Scene& s) {
    // The two images named here do not exist, and loading must still succeed.
    engine::SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [
      {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "capsule", "color": "#8a6a45",
                                        "texture": "Images/NoSuchSkin", "lit": true}]},
      {"name": "Sign", "components": [{"type": "SpriteRenderer", "sortOrder": 3,
                                        "sprite": {"texture": "Images/NoSuchSign", "rect": [0, 0, 32, 16],
                                                   "pixelsPerUnit": 16}}]},
      {"name": "Label", "components": [{"type": "TextMesh", "text": "HEADSHOT", "anchor": "LowerCenter",
                                         "color": [1, 0, 0, 0.5]}]},
      {"name": "Cam", "components": [{"type": "Camera", "clearFlags": "depthOnly", "cullingMask": [0, 17]}]}
    ]})"),
                                  "inline", s);
  });
  auto& body = harness_.Get<engine::MeshRenderer>("Body");
  EXPECT_EQ(body.mesh, engine::MeshKind::Capsule);
  // The hex colour is read as channels of 0 to 255 and scaled to 0 to 1: 0x8a is 138, which gives
  // about 0.541.
  EXPECT_NEAR(body.color.r, 0x8a / 255.0f, 1e-4f);
  // Stops the test here if there is no texture, because the next line dereferences it.
  ASSERT_TRUE(body.mainTexture());
  EXPECT_TRUE(body.mainTexture()->placeholder()) << "a missing image shows the placeholder";
  auto& sign = harness_.Get<engine::SpriteRenderer>("Sign");
  EXPECT_EQ(sign.sortOrder, 3);
  // Size in the world is the rectangle divided by pixelsPerUnit: 32 / 16 = 2 wide and 16 / 16 = 1
  // high.
  EXPECT_FLOAT_EQ(sign.sprite.worldSize().x, 2);
  EXPECT_FLOAT_EQ(sign.sprite.worldSize().y, 1);
  EXPECT_EQ(harness_.Get<engine::TextMesh>("Label").anchor, engine::TextAnchor::LowerCenter);
  auto& cam = harness_.Get<engine::Camera>("Cam");
  EXPECT_EQ(cam.clearFlags, engine::ClearFlags::DepthOnly);
  // The list in the file holds layer numbers, and each becomes one bit of the mask.
  EXPECT_EQ(cam.cullingMask.bits, (1u << 0) | (1u << 17));

  // One fault each: an unknown mesh name, a layer number too high for the mask, a sprite described
  // without a texture, and a burst with a key that is not known.
  const char* broken[] = {
      R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "donut"}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "Camera", "cullingMask": [40]}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": {"size": 3}}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "ParticleSystem", "bursts": [{"when": 1}]}]}]})",
  };
  for (const char* text : broken) {
    // A fresh scene for each text, so objects left by one failed load cannot affect the next.
    engine::Scene scratch("scratch");
    try {
      engine::SceneLoader::LoadJson(nlohmann::json::parse(text), "broken.json", scratch);
      ADD_FAILURE() << "loaded " << text;
    } catch (const engine::LoadError& e) {
      // The message has to name the source passed to LoadJson, or the author of a scene could not
      // tell which file to mend.
      EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
    }
  }
}

// How finely a shape is cut follows its girth on screen, not only its size: a stem a few pixels
// wide is a stripe however tall, while a disc as thin but wide shows its outline.
TEST_F(RendererTest, ThinStemsGetTheFewestFacetsAndWideShapesKeepThem) {
  using Detail = engine::Mesh::Detail;
  struct Case {
    const char* what;
    engine::MeshKind kind;
    Vec3 scale;  // 20 units ahead: one unit covers about 31 pixels
    Detail drawn;
    float roll = 0;  // degrees about the view axis
  };
  const Case cases[] = {
      {"reed stem, 3 px wide, 60 tall", engine::MeshKind::Cylinder, {0.1f, 2, 0.1f}, Detail::Far},
      {"log lying across", engine::MeshKind::Cylinder, {0.1f, 2, 0.1f}, Detail::Far, 90},
      {"post, 30 px wide", engine::MeshKind::Cylinder, {1, 2, 1}, Detail::Full},
      {"flat disc, 60 px wide", engine::MeshKind::Sphere, {2, 0.1f, 2}, Detail::Full},
      {"small ball", engine::MeshKind::Sphere, {0.5f, 0.5f, 0.5f}, Detail::Coarse},
      {"speck", engine::MeshKind::Sphere, {0.15f, 0.15f, 0.15f}, Detail::Far},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness_.BuildScene(c.what, [&](engine::Scene& s) {
      AddCamera(s);
      engine::Transform& t = AddMesh(s, c.kind, {0, 0, 20})->transform();
      t.SetLocalScale(c.scale);
      t.SetLocalEulerAngles({0, 0, c.roll});
    });
    harness_.Step();
    EXPECT_EQ(renderer().stats().triangles,
              engine::Mesh::Primitive(c.kind, c.drawn)->triangleCount());
  }
}

// A field of grass blades: near ones all drawn, far ones thinned to a fixed pick that the same
// field always gives, and the scope's narrow view brings them all back.
TEST_F(RendererTest, GrassIsThinnedWithDistanceOnlyAndAlwaysTheSameWay) {
  struct Case {
    float distance, fieldOfView;
    bool whole;
  };
  constexpr int kRows = 12, kPerRow = 20;
  int n = 0;
  for (const Case& c : {Case{6, 60, true}, Case{220, 60, false}, Case{220, 2, true}}) {
    std::vector<engine::MeshRenderer*> blades;
    harness_.BuildScene("Grass" + std::to_string(n++), [&](engine::Scene& s) {
      AddCamera(s)->fieldOfView = c.fieldOfView;
      for (int i = 0; i < kRows * kPerRow; ++i) {
        // Tufts of one blade each, a little apart, over a patch at `distance`.
        engine::GameObject* tuft = s.CreateObject("Tuft");
        tuft->transform().SetPosition({static_cast<float>(i % kPerRow - kPerRow / 2) * 0.15f, -0.5f,
                                       c.distance + static_cast<float>(i / kPerRow) * 0.15f});
        engine::GameObject* blade = s.CreateObject("Blade");
        blade->transform().SetParent(&tuft->transform(), false);
        blade->transform().SetLocalScale({0.2f, 0.5f, 0.2f});
        auto* r = blade->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::MeshKind::Cone;
        r->thinBelowPixels = 16;
        blades.push_back(r);
      }
    });
    harness_.Step();
    const engine::RenderStats& st = renderer().stats();
    EXPECT_EQ(st.meshesDrawn + st.meshesThinned, kRows * kPerRow) << c.distance;
    if (c.whole) {
      EXPECT_EQ(st.meshesThinned, 0) << c.distance << " m, " << c.fieldOfView << " degrees";
      continue;
    }
    // Specks at the floor: about a third drawn.
    EXPECT_GT(st.meshesDrawn, kRows * kPerRow / 5);
    EXPECT_LT(st.meshesDrawn, kRows * kPerRow / 2);
    // The pick is made from the tufts' places alone: the same again in the next frame, and the
    // very tufts that the pick at that share keeps.
    const int drawn = st.meshesDrawn;
    harness_.Step();
    EXPECT_EQ(renderer().stats().meshesDrawn, drawn);
    int kept = 0;
    for (engine::MeshRenderer* b : blades)
      kept += engine::KeptWhenThinned(b->transform().parent()->position(), 1.0f / 3) ? 1 : 0;
    EXPECT_EQ(kept, drawn);
  }
}

TEST(GrassThinning, AThingKeptAtOneShareIsKeptAtEveryLargerOne) {
  EXPECT_EQ(engine::ThinnedShare(40, 16), 1);
  EXPECT_EQ(engine::ThinnedShare(3, 0), 1);
  EXPECT_FLOAT_EQ(engine::ThinnedShare(8, 16), 0.5f);
  EXPECT_FLOAT_EQ(engine::ThinnedShare(1, 16), 1.0f / 3);
  for (int i = 0; i < 500; ++i) {
    const Vec3 at{static_cast<float>(i) * 0.37f, 0.1f, static_cast<float>(i % 13) * 1.1f};
    bool keptBefore = false;
    for (float share = 0.3f; share <= 1.0f; share += 0.05f) {
      const bool kept = engine::KeptWhenThinned(at, share);
      EXPECT_TRUE(kept || !keptBefore) << i << " dropped again at " << share;
      keptBefore = kept;
    }
    EXPECT_TRUE(engine::KeptWhenThinned(at, 1));
  }
}

TEST_F(RendererTest, ShowcaseKeepsItsDrawCallsLow) {
  harness_.LoadScene("Showcase");
  harness_.Step(2);
  const engine::RenderStats& st = renderer().stats();
  // Guards the limit below: few draw calls prove nothing unless the scene really holds hundreds of
  // meshes.
  EXPECT_GE(st.meshesDrawn + st.meshesCulled, 300);
  EXPECT_LE(st.drawCalls, 100);
  EXPECT_GT(st.particles, 0);
  EXPECT_GT(st.sprites, 0);
  EXPECT_GT(st.textQuads, 0);
}

class ParticleTest : public RendererTest {
 protected:
  // Sets a quiet, exact baseline first and calls setUp last, so a test's own values win. With no
  // steady emission and no randomness, particle counts and speeds can be worked out by hand. The
  // system is looked up again by object name once the scene is built.
  engine::ParticleSystem& Make(const std::function<void(engine::ParticleSystem&)>& setUp) {
    harness_.BuildScene("Particles", [&](engine::Scene& s) {
      engine::GameObject* g = s.CreateObject("Effect");
      auto* p = g->AddComponent<engine::ParticleSystem>();
      p->emissionRate = 0;
      p->startSpeed = 2;
      p->randomness = 0;
      setUp(*p);
    });
    return harness_.Get<engine::ParticleSystem>("Effect");
  }
};

TEST_F(ParticleTest, BurstsLiveTheirLifetimeAndLoop) {
  engine::ParticleSystem& p = Make([](engine::ParticleSystem& k) {
    // Each burst is a time within the cycle and a number of particles: 20 at the start and 5 at
    // half a second.
    k.bursts = {{0, 20}, {0.5f, 5}};
    k.duration = 1;
    k.startLifetime = 0.3f;
  });
  harness_.Step();
  EXPECT_EQ(p.particleCount(), 20u);
  harness_.StepSeconds(0.4);  // the first burst has died, the second is due at 0.5
  EXPECT_EQ(p.particleCount(), 0u);
  // About 0.55 seconds in: the five were born at 0.5 and live until 0.8.
  harness_.StepSeconds(0.15);
  EXPECT_EQ(p.particleCount(), 5u);
  // About 1.05 seconds in: the five are gone and the second cycle began at 1.0, so only the new
  // twenty count.
  harness_.StepSeconds(0.5);  // into the next cycle: the first burst again
  EXPECT_EQ(p.particleCount(), 20u);
  for (const auto& part : p.particles()) EXPECT_NEAR(glm::length(part.velocity), 2, 1e-3f);
}

TEST_F(ParticleTest, OneShotStopsAndSlowMotionSlows) {
  engine::ParticleSystem& p = Make([](engine::ParticleSystem& k) {
    k.looping = false;
    k.duration = 0.5f;
    k.emissionRate = 100;
    // Longer than the whole test, so no particle dies and front() stays the same particle in every
    // measurement below.
    k.startLifetime = 10;
    k.gravityModifier = 1;
  });
  harness_.StepSeconds(1.0);
  // Playing ends with the emission, even though the particles already born are still alive.
  EXPECT_FALSE(p.isPlaying());
  // 100 a second for half a second gives 50; the tolerance allows for emission falling on frame
  // boundaries.
  EXPECT_NEAR(static_cast<float>(p.particleCount()), 50, 2);
  const float y = p.particles().front().position.y;
  p.playbackSpeed = 0.1f;
  harness_.StepSeconds(1.0);
  const float fellSlow = y - p.particles().front().position.y;
  p.playbackSpeed = 1;
  const float y2 = p.particles().front().position.y;
  harness_.StepSeconds(1.0);
  // At a tenth of the speed the same second covers a tenth of the simulated time, so the fall at
  // full speed must be well over five times as long.
  EXPECT_LT(fellSlow * 5, y2 - p.particles().front().position.y);
  p.StopAndClear();
  EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleTest, ColourAndSizeFollowTheLife) {
  engine::ParticleSystem& p = Make([](engine::ParticleSystem& k) {
    k.startColor = {1, 0.5f, 1, 1};
    k.colorOverLife = {{1, 1, 1, 1}, {0, 1, 1, 0}};
    k.sizeOverLife = {1, 3};
    k.startSize = 2;
  });
  engine::ParticleSystem::Particle part;
  part.lifetime = 2;
  part.size = 2;
  // Age 1 of a lifetime of 2 is halfway. The colour over life is then (0.5, 1, 1, 0.5), and
  // multiplied by the start colour it gives red 0.5, green 0.5 and alpha 0.5. The size factor is
  // 2, times the particle's own size of 2 makes 4.
  part.age = 1;
  const engine::Color c = p.ColorAt(part);
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
  EXPECT_NEAR(p.SizeAt(part), 4, 1e-5f);
}

TEST_F(ParticleTest, CopiesStartWithoutParticles) {
  engine::ParticleSystem& p = Make([](engine::ParticleSystem& k) { k.bursts = {{0, 8}}; });
  harness_.Step();
  ASSERT_EQ(p.particleCount(), 8u);
  engine::GameObject* copy = engine::Instantiate(p.gameObject());
  auto* q = copy->GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(q->particleCount(), 0u);
  // The settings are copied though the live particles are not, so the copy fires its own burst on
  // the next step.
  EXPECT_EQ(q->bursts.size(), 1u);
  harness_.Step();
  EXPECT_EQ(q->particleCount(), 8u);
}

TEST(TextLayoutTest, AlignsInTheBox) {
  engine::TextStyle style;
  style.size = 20;
  const engine::Rect2 box{100, 50, 300, 80};
  struct Case {
    engine::TextAlign align;
    engine::TextVAlign valign;
    float expectX, expectY;  // centre of the glyphs' extent
  };
  const float width = engine::Draw2D::MeasureText("Hunt", style).x;
  // The box runs from x 100 to 400 and y 50 to 130, with y growing upwards, so Top is measured
  // down from 130. The middle case is the box's centre: 100 + 300 / 2 = 250 and 50 + 80 / 2 = 90.
  const Case cases[] = {
      {engine::TextAlign::Left, engine::TextVAlign::Top, 100 + width / 2, 130 - 11.5f},
      {engine::TextAlign::Center, engine::TextVAlign::Middle, 250, 90},
      {engine::TextAlign::Right, engine::TextVAlign::Bottom, 400 - width / 2, 50 + 11.5f},
  };
  for (const Case& c : cases) {
    style.align = c.align;
    style.valign = c.valign;
    const auto quads = engine::LayoutText("Hunt", box, style);
    ASSERT_EQ(quads.size(), 4u);
    // Starts the extent inside out, so the first quad replaces all four bounds.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& q : quads) {
      x0 = std::min(x0, q.rect.x);
      x1 = std::max(x1, q.rect.x + q.rect.w);
      y0 = std::min(y0, q.rect.y);
      y1 = std::max(y1, q.rect.y + q.rect.h);
    }
    // Glyph ink sits inside the advance widths and the line box, within a few pixels.
    EXPECT_NEAR((x0 + x1) / 2, c.expectX, 3) << static_cast<int>(c.align);
    EXPECT_NEAR((y0 + y1) / 2, c.expectY, 4) << static_cast<int>(c.valign);
  }
}

TEST(TextLayoutTest, UnknownCharactersShowAsBoxesAndSpacesAsNothing) {
  engine::TextStyle style;
  const auto quads =
      engine::LayoutText("a \xEE\x80\x80", {0, 0, 100, 30}, style);  // U+E000, private use
  // Three characters but two quads: the letter and the box, with nothing for the space.
  ASSERT_EQ(quads.size(), 2u);
  const auto& box = engine::GlyphAtlas::Get().Find(0xE000, false);
  EXPECT_FALSE(box.blank);
  EXPECT_FLOAT_EQ(quads[1].uv.x, box.uv.x);
}

}  // namespace

namespace {

// Ink (coverage) inside a glyph's rectangle of the atlas image.
int InkIn(const engine::Texture& atlas, const engine::Rect2& uv) {
  const int x0 = static_cast<int>(uv.x * static_cast<float>(atlas.width()) + 0.5f);
  const int y0 = static_cast<int>(uv.y * static_cast<float>(atlas.height()) + 0.5f);
  const int w = static_cast<int>(uv.w * static_cast<float>(atlas.width()) + 0.5f);
  const int h = static_cast<int>(uv.h * static_cast<float>(atlas.height()) + 0.5f);
  int ink = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      ink += atlas.pixels()[static_cast<std::size_t>(y * atlas.width() + x)] > 128;
  return ink;
}

TEST(GlyphAtlasTest, GrowingKeepsEarlierGlyphsInPlace) {
  engine::GlyphAtlas& atlas = engine::GlyphAtlas::Get();
  // Kept as a copy, not a reference, so it still holds the coordinates that fit the atlas before
  // it grows.
  const engine::GlyphAtlas::Glyph w = atlas.Find('W', true);
  const int inkBefore = InkIn(*atlas.texture(), w.uv);
  ASSERT_GT(inkBefore, 50);
  const int heightBefore = atlas.texture()->height();
  // Latin, Greek and Cyrillic letters: far more than the first image holds.
  for (std::uint32_t cp = 0x100; cp < 0x500; ++cp) atlas.Find(cp, false);
  ASSERT_GT(atlas.texture()->height(), heightBefore);
  // Must be looked up again: coordinates are fractions of the image's height, so they change when
  // it grows although the pixels stay. Equal ink shows the new rectangle still covers the same
  // letter.
  const engine::GlyphAtlas::Glyph& again = atlas.Find('W', true);
  EXPECT_LE(again.uv.y + again.uv.h, 1.0f);
  EXPECT_EQ(InkIn(*atlas.texture(), again.uv), inkBefore);
}

// A text whose later letters make the atlas grow: the quads of its first letters must point at
// where those glyphs are in the grown atlas, not where they were before it grew (the heading of
// a screen showed its first two letters as a mosaic of other glyphs).
TEST(GlyphAtlas, QuadsOfATextFollowTheAtlasGrowingDuringItsLayout) {
  support::Harness h;
  engine::TextStyle style;
  style.size = 24;
  style.bold = true;
  std::string text = "OBJECTIVE";
  // Enough letters not yet in the atlas to fill it past its height at least once.
  for (char32_t cp = 0xC0; cp < 0x17F; ++cp) {
    // UTF-8 of one code point under 0x800.
    text += static_cast<char>(0xC0 | (cp >> 6));
    text += static_cast<char>(0x80 | (cp & 0x3F));
  }
  const int heightBefore = engine::GlyphAtlas::Get().texture()->height();
  const auto quads = engine::LayoutText(text, {0, 0, 100000, 100}, style);
  engine::GlyphAtlas& atlas = engine::GlyphAtlas::Get();
  ASSERT_GT(atlas.texture()->height(), heightBefore) << "the text should make the atlas grow";
  std::size_t k = 0;
  for (std::uint32_t cp : engine::Font::Decode(text)) {
    const engine::GlyphAtlas::Glyph& g = atlas.Find(cp, true);
    if (g.blank) continue;
    ASSERT_LT(k, quads.size());
    EXPECT_FLOAT_EQ(quads[k].uv.y, g.uv.y) << "glyph " << k << " (U+" << std::hex << cp << ")";
    EXPECT_FLOAT_EQ(quads[k].uv.h, g.uv.h) << "glyph " << k;
    ++k;
  }
  EXPECT_EQ(k, quads.size());
  // The images it outgrew are let go once the frame is drawn.
  EXPECT_GT(atlas.bytes(), atlas.texture()->pixels().size());
  h.BuildScene("Empty", [](engine::Scene&) {});
  h.Step();
  EXPECT_EQ(atlas.bytes(), atlas.texture()->pixels().size());
}

}  // namespace
