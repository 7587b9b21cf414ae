#include "render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "render/GlyphAtlas.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/RenderList.h"
#include "render/RenderSettings.h"
#include "render/SkyDome.h"
#include "render/SpriteRenderer.h"
#include "render/TextMesh.h"

namespace engine {
namespace {

Vec3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}
Vec4 Rgba(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}
glm::u8vec4 Bytes(const Color& c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The six planes of a view volume, pointing inwards.
struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& m) {
    const auto row = [&](int i) { return Vec4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
  }
  bool Visible(const Bounds& b) const {
    for (const Vec4& p : planes) {
      const Vec3 n(p);
      const float r = glm::dot(b.extents, glm::abs(n));
      if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
  }
};

// Texels of a picture under one pixel of the screen up to which sampling the picture itself
// looks the same as sampling its mip levels (a 2D picture drawn at about its own size).
constexpr float kMipFreeTexelsPerPixel = 1.25f;

// Whether a picture's `uv` part drawn `wide` x `high` pixels needs its mip levels.
bool NeedsMips(const Texture* texture, const Rect2& uv, float wide, float high) {
  if (!texture) return false;
  const float texelsWide = std::abs(uv.w) * static_cast<float>(texture->width());
  const float texelsHigh = std::abs(uv.h) * static_cast<float>(texture->height());
  return texelsWide > kMipFreeTexelsPerPixel * std::abs(wide) ||
         texelsHigh > kMipFreeTexelsPerPixel * std::abs(high);
}

// The same for a quad of world corners (bottom left, bottom right, top left, ...) seen by an
// orthographic view of `pixelsPerUnit`; a perspective view always samples mip levels.
bool NeedsMips(const Texture* texture, const Rect2& uv, const Vec3 corners[4],
               std::optional<float> pixelsPerUnit) {
  if (!pixelsPerUnit) return true;
  return NeedsMips(texture, uv, glm::length(corners[1] - corners[0]) * *pixelsPerUnit,
                   glm::length(corners[2] - corners[0]) * *pixelsPerUnit);
}

// One mesh renderer seen by a view.
struct MeshItem {
  Mesh* mesh;
  std::uint32_t firstIndex, indexCount;
  Texture* texture;
  DrawState state;
  float distance;
  InstanceData instance;
};

// How far a coarser level of a mesh's piece may lie from the full surface on screen.
constexpr float kTerrainPixelError = 2.0f;
// Under this many pixels from centre to corner a shape is a speck: the fewest facets do.
constexpr float kFarPixels = 5.0f;
// A built-in shape's facets go round its girth (the middle one of its three extents: the width
// of a stem, the span of a flattened crown). Under this many pixels across it, a shape is a
// stripe however tall (a reed stem): the fewest facets do too.
constexpr float kFarGirthPixels = 6.0f;

// The middle one of three lengths.
float Middle(const Vec3& v) {
  return std::max(std::min(v.x, v.y), std::min(std::max(v.x, v.y), v.z));
}

// The largest stretch of a model matrix (world units per mesh unit).
float MaxScale(const Mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// Different pieces of one mesh with the same material and instance (the visible chunks of a
// terrain): drawn together as several ranges of one call.
bool SamePieceBatch(const MeshItem& a, const MeshItem& b) {
  return a.mesh == b.mesh && a.firstIndex != b.firstIndex && a.texture == b.texture &&
         a.state == b.state && std::memcmp(&a.instance, &b.instance, sizeof a.instance) == 0;
}

// A camera whose every pixel a later one paints over (one that clears the colour of a rectangle
// holding the earlier's: the slow-motion bullet's view over the hunter's) would be drawn for
// nothing.
bool HiddenByLaterCamera(const std::vector<Camera*>& cameras, std::size_t i) {
  const Rect2 mine = cameras[i]->pixelRect();
  for (std::size_t j = i + 1; j < cameras.size(); ++j) {
    const Camera& later = *cameras[j];
    if (later.clearFlags != ClearFlags::Sky && later.clearFlags != ClearFlags::SolidColor) continue;
    const Rect2 r = later.pixelRect();
    if (r.x <= mine.x && r.y <= mine.y && r.x + r.w >= mine.x + mine.w &&
        r.y + r.h >= mine.y + mine.h)
      return true;
  }
  return false;
}

// The 2D layer's name among the cameras' layers (a camera's is its address).
constexpr std::uint64_t kOverlayLayer = 1;

bool SameBatch(const MeshItem& a, const MeshItem& b) {
  return a.mesh == b.mesh && a.firstIndex == b.firstIndex && a.texture == b.texture &&
         a.state == b.state;
}

// Loose quads of one pass gathered into one buffer, drawn in runs that share texture and state.
struct QuadBatcher {
  struct Run {
    Texture* texture;
    DrawState state;
    Rect2 clip;
    std::size_t first, count;
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Run> runs;

  bool split = false;  // the next quad starts a run of its own

  void Reset() {
    vertices.clear();
    indices.clear();
    runs.clear();
    split = false;
  }
  // Corners: bottom left, bottom right, top left, top right, with their texture coordinates.
  void Add(Texture* texture, const DrawState& state, const Vec3 corners[4], const Rect2& uv,
           const glm::u8vec4& color, const Rect2& clip = {0, 0, -1, -1},
           const Vec3& normal = {0, 0, -1}) {
    const bool sameClip = !runs.empty() && runs.back().clip.x == clip.x &&
                          runs.back().clip.y == clip.y && runs.back().clip.w == clip.w &&
                          runs.back().clip.h == clip.h;
    // Sampling through mip levels or not never splits a run: a run samples them if one of its
    // quads needs them (as every quad did before), so the 2D layer keeps its few draws.
    DrawState sampled = state;
    if (!runs.empty()) sampled.mips = runs.back().state.mips;
    if (runs.empty() || runs.back().texture != texture || !(runs.back().state == sampled) ||
        !sameClip || split)
      runs.push_back({texture, state, clip, indices.size(), 0});
    split = false;
    runs.back().state.mips = runs.back().state.mips || state.mips;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const Vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x, uv.y + uv.h}, {uv.x + uv.w, uv.y + uv.h}};
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], normal, uvs[i], color});
    indices.insert(indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    runs.back().count += 6;
  }
};

}  // namespace

struct Renderer::Impl {
  std::vector<MeshItem> opaque, blended;
  std::vector<InstanceData> instances;
  struct MeshBatch {
    Mesh* mesh;
    std::uint32_t firstIndex, indexCount;
    Texture* texture;
    DrawState state;
    std::size_t first, count;  // instances
    std::size_t items = 1;     // mesh items gathered into it
    // Pieces of one mesh drawn for one instance (a terrain's chunks) go in one call: `ranges`
    // of them from `rangeFirst` in the frame's list; 0: just [firstIndex, + indexCount).
    std::size_t rangeFirst = 0, ranges = 0;
  };
  std::vector<MeshBatch> batches;
  std::vector<IndexRange> ranges;
  QuadBatcher world, overlay;
  std::shared_ptr<Texture> dot;  // the default particle: a soft round spot
  SkyDome sky;

  Impl() {
    constexpr int n = 32;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                    dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
        const float a = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
        std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(a * a * 255);
      }
    dot = Texture::FromPixels(n, n, std::move(px), "particle");
  }
};

Renderer::Renderer(std::unique_ptr<GpuDevice> device)
    : gpu_(std::move(device)), impl_(std::make_unique<Impl>()) {
  SetSkipUnchanged(true);
}

void Renderer::SetSkipUnchanged(bool on) {
  recorder_.Forget();
  if (!on && gpu_) recorder_.FreeLayers(*gpu_);
  device_ = !gpu_ ? nullptr : on ? static_cast<GpuDevice*>(&recorder_) : gpu_.get();
}
Renderer::~Renderer() = default;

void Renderer::Animate(float dt) {
  // A copy: a particle system never adds or removes others, but stays safe if one is disabled.
  const std::vector<ParticleSystem*> systems = RenderList<ParticleSystem>::All();
  for (ParticleSystem* p : systems) p->Simulate(dt);
}

void Renderer::Render() {
  building_ = {};
  worldDrawn_ = false;
  if (!buildsDrawLists()) return;
  const Vec2 screen = Runtime::Current().screenSize;
  if (device_) device_->BeginFrame(static_cast<int>(screen.x), static_cast<int>(screen.y));
  // Under a full-screen ad or movie the world cannot be seen: it is drawn only if the cover is
  // gone by the time the 2D layer is known (Present).
  if (!coveredLastFrame_) DrawCameras();
}

void Renderer::DrawCameras() {
  worldDrawn_ = true;
  const Vec2 screen = Runtime::Current().screenSize;
  const std::vector<Camera*> cameras = Camera::allCameras();
  if (cameras.empty() && device_) {
    device_->SetViewport({0, 0, screen.x, screen.y});
    device_->Clear(true, Color::Black(), true);
  }
  const bool layered = device_ == &recorder_;
  // A camera that clears nothing draws over the depth of the ones before it: those are drawn
  // to the screen, not kept apart in layers. Beside a 3D view of the whole screen (a hunt),
  // drawn every frame and most of its cost, a layer would save little and hold a screen's worth
  // of memory while the game needs the most.
  std::size_t keepsDepthFrom = 0;
  layersPay_ = true;
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    const Camera& c = *cameras[i];
    if (c.clearFlags == ClearFlags::Nothing) keepsDepthFrom = i + 1;
    const Rect2 r = c.pixelRect();
    if (!c.orthographic && c.clearFlags != ClearFlags::DepthOnly &&
        c.clearFlags != ClearFlags::Nothing && r.w >= screen.x && r.h >= screen.y)
      layersPay_ = false;
  }
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    if (HiddenByLaterCamera(cameras, i)) continue;
    const Camera& c = *cameras[i];
    if (layered)
      recorder_.Layer(reinterpret_cast<std::uintptr_t>(&c), c.pixelRect(),
                      layersPay_ && c.orthographic && i >= keepsDepthFrom,
                      c.clearFlags == ClearFlags::SolidColor || c.clearFlags == ClearFlags::Sky);
    DrawCamera(*cameras[i]);
  }
}

void Renderer::DrawCamera(Camera& camera) {
  const Rect2 px = camera.pixelRect();
  if (px.w < 1 || px.h < 1) return;
  ++building_.cameras;
  Impl& m = *impl_;
  const RenderSettings& settings = RenderSettings::Current();
  const Light* light = Light::Main();
  const Mat4 viewProj = camera.viewProjectionMatrix();
  const Frustum frustum(viewProj);
  const Transform& camT = camera.transform();
  const Vec3 camPos = camT.position();
  const Quat camRot = camT.rotation();
  const Vec3 camForward = camT.forward();

  if (device_) {
    device_->SetViewport(px);
    switch (camera.clearFlags) {
      case ClearFlags::Sky:
        device_->Clear(false, {}, true);
        break;  // the dome covers every pixel
      case ClearFlags::SolidColor:
        device_->Clear(true, camera.backgroundColor, true);
        break;
      case ClearFlags::DepthOnly:
        device_->Clear(false, {}, true);
        break;
      case ClearFlags::Nothing:
        break;
    }
    ViewUniforms view;
    view.viewProjection = viewProj;
    view.cameraPosition = camPos;
    if (light) {
      view.lightDirection = light->direction();
      view.lightColor = Rgb(light->color) * light->intensity;
    }
    view.ambient = Rgb(settings.ambientColor);
    view.fogColor = Rgb(settings.fogColor);
    view.fogMode = static_cast<int>(settings.fogMode);
    view.fogStart = settings.fogStart;
    view.fogEnd = settings.fogEnd;
    view.fogDensity = settings.fogDensity;
    device_->SetView(view);
  }

  // Pixels covered by one world unit at one unit in front of the camera.
  const float pixelsPerUnitAtOne =
      px.h * 0.5f / std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)) * 0.5f);
  // Pixels covered by one world unit at `distance` in front of the camera.
  auto pixelsPerUnitAt = [&](float distance) {
    return camera.orthographic ? px.h * 0.5f / std::max(camera.orthographicSize, 1e-3f)
                               : pixelsPerUnitAtOne / std::max(distance, 1e-3f);
  };
  // Pixels per world unit of an orthographic view, the same everywhere in it.
  const std::optional<float> flatPixelsPerUnit =
      camera.orthographic ? std::optional(pixelsPerUnitAt(1)) : std::nullopt;
  const Mesh* quadMesh = Mesh::Primitive(MeshKind::Quad).get();
  // In a flat view, what moves is drawn from whole pixels: a slow drift then changes the
  // picture a few times a second rather than every frame, and the frames in between are not
  // drawn again (the positions come out the same to the bit). A perspective view is left as
  // it is. Pixels are counted from the view's centre, along its right and up.
  const Vec3 viewRight = camRot * kRight, viewUp = camRot * kUp;
  const Vec2 gridOffset{px.w * 0.5f - std::floor(px.w * 0.5f),
                        px.h * 0.5f - std::floor(px.h * 0.5f)};
  auto toPixels = [&](const Vec3& p) {
    const Vec3 d = p - camPos;
    return Vec3(glm::dot(d, viewRight) * *flatPixelsPerUnit,
                glm::dot(d, viewUp) * *flatPixelsPerUnit, glm::dot(d, camForward));
  };
  auto fromPixels = [&](const Vec3& q) {
    return camPos + viewRight * (q.x / *flatPixelsPerUnit) + viewUp * (q.y / *flatPixelsPerUnit) +
           camForward * q.z;
  };
  auto wholePixels = [&](const Vec2& v) {
    return Vec2(std::round(v.x - gridOffset.x) + gridOffset.x,
                std::round(v.y - gridOffset.y) + gridOffset.y);
  };
  // A point put on the nearest pixel corner.
  auto snapPoint = [&](const Vec3& p) {
    if (!flatPixelsPerUnit) return p;
    Vec3 q = toPixels(p);
    const Vec2 w = wholePixels(Vec2(q));
    return fromPixels({w.x, w.y, q.z});
  };
  // A quad moved so that its first corner lies on a pixel corner; the others keep their place
  // to it within 1/64 of a pixel.
  auto snapQuad = [&](Vec3 corners[4]) {
    if (!flatPixelsPerUnit) return;
    const Vec3 first = toPixels(corners[0]);
    const Vec2 shift = wholePixels(Vec2(first)) - Vec2(first);
    for (int i = 0; i < 4; ++i) {
      Vec3 q = toPixels(corners[i]);
      q.x = std::round((q.x + shift.x) * 64) / 64;
      q.y = std::round((q.y + shift.y) * 64) / 64;
      corners[i] = fromPixels(q);
    }
  };
  // Meshes: cull, then opaque sorted by material (batches), blended far to near.
  m.opaque.clear();
  m.blended.clear();
  for (MeshRenderer* r : RenderList<MeshRenderer>::All()) {
    if (!camera.cullingMask.Contains(r->gameObject().layer())) continue;
    Mesh* mesh = r->sharedMesh();
    if (!mesh || mesh->indices.empty()) continue;
    Mat4 model = r->transform().localToWorldMatrix();
    model[3] = Vec4(snapPoint(Vec3(model[3])), 1);
    const Bounds wb = TransformBounds(mesh->bounds(), model);
    if (!frustum.Visible(wb)) {
      ++building_.meshesCulled;
      continue;
    }
    const float distance = glm::dot(wb.center - camPos, camForward);
    // Pixels from centre to corner on screen.
    const float pixels = glm::length(wb.extents) * pixelsPerUnitAt(distance);
    if (r->thinBelowPixels > 0 && mesh->parts.empty()) {
      const float share = ThinnedShare(pixels, r->thinBelowPixels);
      const Transform* tuft = r->transform().parent();
      if (!KeptWhenThinned(tuft ? tuft->position() : Vec3(model[3]), share)) {
        ++building_.meshesThinned;
        continue;
      }
      // Wider about its own up axis, so that fewer still cover about as much ground.
      const float wider = 1 / std::sqrt(share);
      model[0] *= wider;
      model[2] *= wider;
    }
    ++building_.meshesDrawn;
    MeshItem item;
    item.texture = r->texture.get();
    item.state.lit = r->lit;
    item.state.cullBack = !r->doubleSided;
    item.state.repeat = true;
    item.state.blend = r->transparent ? BlendMode::Alpha : BlendMode::Opaque;
    item.state.depthWrite = !r->transparent;
    item.instance = {model, Rgba(r->color), {r->tiling.x, r->tiling.y, r->offset.x, r->offset.y}};
    if (mesh == quadMesh && flatPixelsPerUnit) {
      // A picture on a unit quad facing a flat view (a menu's backdrop).
      const Vec3 corners[4] = {Vec3(model * Vec4(-0.5f, -0.5f, 0, 1)),
                               Vec3(model * Vec4(0.5f, -0.5f, 0, 1)),
                               Vec3(model * Vec4(-0.5f, 0.5f, 0, 1)), Vec3(0)};
      item.state.mips =
          NeedsMips(item.texture, {0, 0, r->tiling.x, r->tiling.y}, corners, flatPixelsPerUnit);
    }
    auto& list = r->transparent ? m.blended : m.opaque;
    if (!mesh->parts.empty()) {
      // A big mesh in pieces: each piece is culled and drawn on its own.
      for (const Mesh::Part& part : mesh->parts) {
        const Bounds pb = TransformBounds(part.bounds, model);
        if (!frustum.Visible(pb)) continue;
        item.mesh = mesh;
        item.firstIndex = part.firstIndex;
        item.indexCount = part.indexCount;
        if (!part.coarser.empty()) {
          // The coarsest level whose surface stays within a pixel of the full one, seen from
          // the camera (zooming in brings the detail back).
          const Vec3 nearest = glm::clamp(camPos, pb.center - pb.extents, pb.center + pb.extents);
          const float perUnit = pixelsPerUnitAt(glm::length(nearest - camPos)) * MaxScale(model);
          for (auto level = part.coarser.rbegin(); level != part.coarser.rend(); ++level)
            if (level->error * perUnit <= kTerrainPixelError) {
              item.firstIndex = level->firstIndex;
              item.indexCount = level->indexCount;
              break;
            }
        }
        item.distance = glm::dot(pb.center - camPos, camForward);
        building_.triangles += item.indexCount / 3;
        list.push_back(item);
      }
      continue;
    }
    // Far things get the coarse shape: under about 60 pixels across, facets hardly show.
    const float girth = 2 * Middle(wb.extents) * pixelsPerUnitAt(distance);
    if (pixels < kFarPixels || girth < kFarGirthPixels)
      mesh = r->farMesh();
    else if (pixels < 30.0f)
      mesh = r->coarseMesh();
    item.mesh = mesh;
    item.firstIndex = 0;
    item.indexCount = static_cast<std::uint32_t>(mesh->indices.size());
    item.distance = distance;
    building_.triangles += mesh->triangleCount();
    list.push_back(item);
  }
  std::sort(m.opaque.begin(), m.opaque.end(), [](const MeshItem& a, const MeshItem& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.state.lit != b.state.lit) return a.state.lit < b.state.lit;
    if (a.state.cullBack != b.state.cullBack) return a.state.cullBack < b.state.cullBack;
    return a.distance < b.distance;  // near first within a batch: less overdraw
  });
  std::stable_sort(m.blended.begin(), m.blended.end(),
                   [](const MeshItem& a, const MeshItem& b) { return a.distance > b.distance; });
  m.instances.clear();
  m.batches.clear();
  m.ranges.clear();
  auto batch = [&](const std::vector<MeshItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0 && SamePieceBatch(items[i], items[i - 1]) && m.batches.back().count == 1) {
        // Another piece of the same mesh for the same instance: one more range of one draw.
        Impl::MeshBatch& b = m.batches.back();
        if (b.ranges == 0) {
          b.rangeFirst = m.ranges.size();
          m.ranges.push_back({b.firstIndex, b.indexCount});
          b.ranges = 1;
        }
        m.ranges.push_back({items[i].firstIndex, items[i].indexCount});
        ++b.ranges;
        ++b.items;
        continue;
      }
      if (i == 0 || !SameBatch(items[i], items[i - 1]))
        m.batches.push_back({items[i].mesh, items[i].firstIndex, items[i].indexCount,
                             items[i].texture, items[i].state, m.instances.size(), 0, 0});
      m.instances.push_back(items[i].instance);
      ++m.batches.back().count;
      ++m.batches.back().items;
    }
  };
  batch(m.opaque);
  const std::size_t opaqueBatches = m.batches.size();
  // Opaque batches near to far, so hidden pixels fail the depth test before shading; ground
  // and other huge meshes last, as they lie behind most of what stands on them.
  {
    std::vector<float> key(opaqueBatches);
    for (std::size_t b = 0, i = 0; b < opaqueBatches; ++b) {
      float nearest = 1e30f;
      bool huge = false;
      for (std::size_t k = 0; k < m.batches[b].items; ++k, ++i) {
        nearest = std::min(nearest, m.opaque[i].distance);
        huge = huge || glm::length(m.opaque[i].mesh->bounds().extents) * 2 > 200.0f ||
               m.opaque[i].mesh->vertices.size() > 5000;
      }
      key[b] = huge ? 1e29f + nearest : nearest;
    }
    std::vector<std::size_t> order(opaqueBatches);
    for (std::size_t b = 0; b < opaqueBatches; ++b) order[b] = b;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
    std::vector<Impl::MeshBatch> sorted;
    for (std::size_t b : order) sorted.push_back(m.batches[b]);
    std::copy(sorted.begin(), sorted.end(), m.batches.begin());
  }
  batch(m.blended);
  const std::size_t skyFirst = m.batches.size();
  if (camera.clearFlags == ClearFlags::Sky) AddSky(camera, settings, light);
  if (device_ && !m.instances.empty()) device_->UploadInstances(m.instances);

  // Loose world geometry: sprites by sort order and far to near, particles and world text.
  QuadBatcher& q = m.world;
  q.Reset();
  struct Loose {
    int order;
    float distance;
    int kind;  // 0 sprite, 1 particles, 2 text
    Component* c;
  };
  std::vector<Loose> loose;
  for (SpriteRenderer* s : RenderList<SpriteRenderer>::All()) {
    if (!s->sprite || !camera.cullingMask.Contains(s->gameObject().layer())) continue;
    const Bounds b = s->worldBounds();
    if (!frustum.Visible(b)) continue;
    loose.push_back({s->sortOrder, glm::dot(b.center - camPos, camForward), 0, s});
  }
  for (ParticleSystem* p : RenderList<ParticleSystem>::All()) {
    if (p->particles().empty() || !camera.cullingMask.Contains(p->gameObject().layer())) continue;
    const Bounds b = p->worldBounds();
    if (!frustum.Visible(b)) continue;
    loose.push_back({0, glm::dot(b.center - camPos, camForward), 1, p});
  }
  for (TextMesh* t : RenderList<TextMesh>::All()) {
    if (t->text.empty() || t->color.a <= 0 || !camera.cullingMask.Contains(t->gameObject().layer()))
      continue;
    const Bounds b = t->worldBounds();
    if (!frustum.Visible(b)) continue;
    loose.push_back({t->sortOrder, glm::dot(b.center - camPos, camForward), 2, t});
  }
  std::stable_sort(loose.begin(), loose.end(), [](const Loose& a, const Loose& b) {
    return a.order != b.order ? a.order < b.order : a.distance > b.distance;
  });
  const Vec3 camRight = camRot * kRight, camUp = camRot * kUp;
  for (const Loose& l : loose) {
    if (l.kind == 0) {
      auto* s = static_cast<SpriteRenderer*>(l.c);
      Vec3 corners[4];
      s->Corners(corners);
      snapQuad(corners);
      Rect2 uv = s->sprite.uv();
      if (s->flipX) uv = {uv.x + uv.w, uv.y, -uv.w, uv.h};
      if (s->flipY) uv = {uv.x, uv.y + uv.h, uv.w, -uv.h};
      Texture* tex = s->sprite.texture.get();
      DrawState st;
      // An opaque picture (a backdrop) needs no blending: the same pixels, less work.
      st.blend = s->color.a >= 1 && tex && tex->opaque() ? BlendMode::Opaque : BlendMode::Alpha;
      st.depthWrite = false;
      st.cullBack = false;
      st.lit = s->lit;
      st.mips = NeedsMips(tex, uv, corners, flatPixelsPerUnit);
      q.Add(tex, st, corners, uv, Bytes(s->color), {0, 0, -1, -1}, -s->transform().forward());
      ++building_.sprites;
    } else if (l.kind == 1) {
      auto* p = static_cast<ParticleSystem*>(l.c);
      DrawState st;
      st.blend = p->additive ? BlendMode::Additive : BlendMode::Alpha;
      st.depthWrite = false;
      st.cullBack = false;
      Texture* tex = p->texture ? p->texture.get() : m.dot.get();
      // Far to near within the system too, so soft edges overlap properly.
      std::vector<const ParticleSystem::Particle*> order;
      order.reserve(p->particles().size());
      for (const auto& part : p->particles()) order.push_back(&part);
      std::sort(order.begin(), order.end(), [&](auto* a, auto* b) {
        return glm::dot(a->position - camPos, camForward) >
               glm::dot(b->position - camPos, camForward);
      });
      for (const auto* part : order) {
        const float half = p->SizeAt(*part) * 0.5f;
        const float rad = glm::radians(part->rotation);
        const Vec3 r = (camRight * std::cos(rad) + camUp * std::sin(rad)) * half;
        const Vec3 u = (camUp * std::cos(rad) - camRight * std::sin(rad)) * half;
        const Vec3 corners[4] = {part->position - r - u, part->position + r - u,
                                 part->position - r + u, part->position + r + u};
        q.Add(tex, st, corners, {0, 0, 1, 1}, Bytes(p->ColorAt(*part)), {0, 0, -1, -1},
              -camForward);
        ++building_.particles;
      }
    } else {
      auto* t = static_cast<TextMesh*>(l.c);
      DrawState st;
      st.blend = BlendMode::Alpha;
      st.depthWrite = false;
      st.cullBack = false;
      Mat4 model = t->transform().localToWorldMatrix();
      if (t->faceCamera) {
        const Vec3 s = t->transform().lossyScale();
        model = glm::translate(Mat4(1), t->transform().position()) * glm::mat4_cast(camRot) *
                glm::scale(Mat4(1), s);
      }
      model[3] = Vec4(snapPoint(Vec3(model[3])), 1);
      const auto quads = t->LocalQuads();
      Texture* atlas = GlyphAtlas::Get().texture().get();  // after the layout, which may grow it
      // A text with effects is a run of its own: its letters go over its own effects only.
      st.glyphEffects = t->outline;
      q.split = st.glyphEffects;
      for (const TextMesh::Quad& g : quads) {
        const Vec3 corners[4] = {
            Vec3(model * Vec4(g.min.x, g.min.y, 0, 1)), Vec3(model * Vec4(g.max.x, g.min.y, 0, 1)),
            Vec3(model * Vec4(g.min.x, g.max.y, 0, 1)), Vec3(model * Vec4(g.max.x, g.max.y, 0, 1))};
        st.mips = NeedsMips(atlas, g.uv, corners, flatPixelsPerUnit);
        q.Add(atlas, st, corners, g.uv, Bytes(g.color), {0, 0, -1, -1}, g.effect);
        ++building_.textQuads;
      }
    }
  }

  if (device_ && !q.indices.empty()) device_->UploadDynamic(q.vertices, q.indices);
  auto drawBatch = [&](const Impl::MeshBatch& b) {
    if (device_ && b.ranges > 0)
      device_->DrawMeshRanges(*b.mesh, b.texture, b.state, b.first, &m.ranges[b.rangeFirst],
                              b.ranges);
    else if (device_)
      device_->DrawMesh(*b.mesh, b.texture, b.state, b.first, b.count, b.firstIndex, b.indexCount);
    ++building_.drawCalls;
  };
  auto drawRun = [&](const QuadBatcher::Run& run) {
    if (device_) device_->DrawDynamic(run.texture, run.state, run.first, run.count);
    ++building_.drawCalls;
  };
  // Opaque meshes, then the sky where they left the screen empty (the depth test keeps it
  // behind them, so its pixels are only shaded where seen).
  for (std::size_t i = 0; i < opaqueBatches; ++i) drawBatch(m.batches[i]);
  for (std::size_t i = skyFirst; i < m.batches.size(); ++i) drawBatch(m.batches[i]);
  // Blended meshes go first among the blended things: they are mostly far scenery (water,
  // shadows on the ground) and sprites and text sit in front of them.
  for (std::size_t i = opaqueBatches; i < skyFirst; ++i) drawBatch(m.batches[i]);
  for (const QuadBatcher::Run& run : q.runs) drawRun(run);
}

void Renderer::AddSky(const Camera& camera, const RenderSettings& settings, const Light* light) {
  Impl& m = *impl_;
  // Built once; again only when the settings or the light change.
  m.sky.Update(SkyDome::LookOf(settings, light ? light->direction() : Vec3(0, -1, 0),
                               light ? Rgb(light->color) * light->intensity : Vec3(0),
                               light != nullptr));
  // Centred on the camera, inside the far plane even towards the corners of the view.
  const float radius = camera.farClipPlane * SkyDome::kRadiusOfFar;
  const Mat4 model =
      glm::scale(glm::translate(Mat4(1), camera.transform().position()), Vec3(radius));
  DrawState st;
  st.fog = false;
  st.cullBack = false;
  auto add = [&](Mesh& mesh, Texture* texture, const DrawState& state) {
    m.batches.push_back({&mesh, 0, static_cast<std::uint32_t>(mesh.indices.size()), texture, state,
                         m.instances.size(), 1, 1});
    m.instances.push_back({model, Vec4(1), Vec4(1, 1, 0, 0)});
  };
  add(*m.sky.dome(), Texture::White().get(), st);
  if (m.sky.sun()) {
    DrawState glow = st;
    glow.blend = BlendMode::Alpha;
    glow.depthWrite = false;
    add(*m.sky.sun(), m.dot.get(), glow);
  }
}

void Renderer::DrawOverlay() {
  const Vec2 screen = Runtime::Current().screenSize;
  QuadBatcher& q = impl_->overlay;
  q.Reset();
  std::vector<const Draw2D::Command*> order;
  for (const Draw2D::Command& c : Draw2D::Commands()) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(),
                   [](auto* a, auto* b) { return a->order < b->order; });
  DrawState st;
  st.blend = BlendMode::Alpha;
  st.fog = false;
  st.cullBack = false;
  st.depthWrite = false;  // depth is cleared first: the test passes, like the sprites' pipeline
  Texture* white = Texture::White().get();
  DrawState solid = st;
  solid.blend = BlendMode::Opaque;
  auto quad = [&](Texture* tex, const Rect2& r, const Rect2& uv, const Color& color, float rotation,
                  const Rect2& clip, const Vec3* effect = nullptr) {
    Vec3 corners[4] = {
        {r.x, r.y, 0}, {r.x + r.w, r.y, 0}, {r.x, r.y + r.h, 0}, {r.x + r.w, r.y + r.h, 0}};
    if (rotation != 0) {
      // Positive turns counter-clockwise on screen, like a Z rotation of a transform.
      const float a = glm::radians(rotation), cs = std::cos(a), sn = std::sin(a);
      const Vec2 c = r.center();
      for (Vec3& p : corners) {
        const Vec2 d{p.x - c.x, p.y - c.y};
        p = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs, 0};
      }
    }
    // Opaque fills and pictures need no blending (the same pixels, cheaper to a software
    // rasteriser).
    DrawState state = color.a >= 1 && tex->opaque() && !effect ? solid : st;
    state.mips = NeedsMips(tex, uv, r.w, r.h);
    state.glyphEffects = effect != nullptr;
    q.Add(tex, state, corners, uv, Bytes(color), clip, effect ? *effect : Vec3{0, 0, -1});
  };
  for (const Draw2D::Command* c : order) {
    if (c->kind == Draw2D::Command::kQuad) {
      if (c->color.a <= 0) continue;
      quad(c->texture ? c->texture.get() : white, c->rect, c->uv, c->color, c->rotation, c->clip);
      continue;
    }
    if (c->text.empty() || c->style.color.a <= 0) continue;
    const auto glyphs = LayoutText(c->text, c->rect, c->style);
    Texture* atlas = GlyphAtlas::Get().texture().get();  // after the layout, which may grow it
    const TextEffect effect = EffectOf(c->style);
    // A text with effects is a run of its own: its letters go over its own effects only.
    q.split = effect.any();
    for (const GlyphQuad& g : glyphs) {
      if (!effect.any()) {
        quad(atlas, g.rect, g.uv, c->style.color, 0, c->clip);
        continue;
      }
      const EffectGlyph e = WithEffect(g, effect, *atlas);
      quad(atlas, e.rect, e.uv, c->style.color, 0, c->clip, &e.packed);
    }
    building_.textQuads += static_cast<int>(glyphs.size());
  }
  if (!device_) {
    building_.drawCalls += static_cast<int>(q.runs.size());
    return;
  }
  if (q.indices.empty()) return;
  device_->SetViewport({0, 0, screen.x, screen.y});
  device_->Clear(false, {}, true);
  ViewUniforms view;
  view.viewProjection = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
  view.ambient = Vec3(1);
  device_->SetView(view);
  device_->UploadDynamic(q.vertices, q.indices);
  for (const QuadBatcher::Run& run : q.runs) {
    device_->SetScissor(run.clip);
    device_->DrawDynamic(run.texture, run.state, run.first, run.count);
    ++building_.drawCalls;
  }
  device_->SetScissor({0, 0, -1, -1});
}

bool Renderer::OverlayCoversScreen() const {
  const Vec2 screen = Runtime::Current().screenSize;
  for (const Draw2D::Command& c : Draw2D::Commands()) {
    const bool solid = !c.texture || c.texture->opaque();
    if (c.kind == Draw2D::Command::kQuad && solid && c.rotation == 0 && c.color.a >= 1 &&
        c.clip.w < 0 && c.rect.x <= 0 && c.rect.y <= 0 && c.rect.x + c.rect.w >= screen.x &&
        c.rect.y + c.rect.h >= screen.y)
      return true;
  }
  return false;
}

void Renderer::Present() {
  if (buildsDrawLists()) {
    const bool covered = OverlayCoversScreen();
    if (!worldDrawn_ && !covered) DrawCameras();  // the cover went this frame
    coveredLastFrame_ = covered;
    // The 2D layer is flat and clears the depth first: it may be kept in a layer too.
    const Vec2 screen = Runtime::Current().screenSize;
    if (device_ == &recorder_)
      recorder_.Layer(kOverlayLayer, {0, 0, screen.x, screen.y}, layersPay_, false);
    DrawOverlay();
  }
  // The queue is emptied as the next frame begins (the UI event system), so the frame just
  // drawn stays readable until then.
  stats_ = building_;
  const bool recorded = device_ == &recorder_;
  if (recorded) recorder_.EndFrame();
  const bool replay = recorded && !recorder_.SameAsPrevious();
  if (replay) stats_.layersReused = recorder_.Replay(*gpu_);
  // Only once the frame is played back: its earlier texts are drawn from the images the atlas
  // outgrew while later ones were laid out.
  GlyphAtlas::Get().ReleaseOutgrown();
  if (!device_ || (recorded && !replay)) return;
  gpu_->EndFrame();
  ++framesDrawn_;
  if (capture_) {
    const Vec2 screen = Runtime::Current().screenSize;
    lastWidth_ = static_cast<int>(screen.x);
    lastHeight_ = static_cast<int>(screen.y);
    if (!gpu_->ReadPixels(lastWidth_, lastHeight_, lastFrame_)) lastFrame_.clear();
  }
  if (present_) present_();
}

bool Renderer::WriteScreenshot(const std::filesystem::path& file) const {
  if (lastFrame_.empty()) {
    Log::Write("screenshot ", file.string(), ": no frame was drawn",
               device_ ? "" : " (headless run)");
    return false;
  }
  // Blending leaves the window's alpha anywhere; a picture of the screen is opaque.
  std::vector<std::uint8_t> rgba = lastFrame_;
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  stbi_flip_vertically_on_write(1);  // our rows run bottom-up, PNG's top-down
  const int ok =
      stbi_write_png(file.c_str(), lastWidth_, lastHeight_, 4, rgba.data(), lastWidth_ * 4);
  stbi_flip_vertically_on_write(0);
  if (!ok) Log::Write("screenshot ", file.string(), ": cannot be written");
  return ok != 0;
}

}  // namespace engine
