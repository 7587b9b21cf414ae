#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Math.h"
#include "render/Draw2D.h"
#include "render/Mesh.h"

namespace engine {

class Texture;

enum class BlendMode { Opaque, Alpha, Additive };

// Fixed-function state of one draw.
struct DrawState {
  BlendMode blend = BlendMode::Opaque;
  bool lit = false;
  bool fog = true;
  bool cullBack = true;
  bool depthTest = true;
  bool depthWrite = true;
  bool repeat = false;  // texture wrap
  // Sampled through mip levels: false for a picture drawn at about its own size (most of the
  // 2D layer), which looks the same and costs a software rasteriser less per pixel; its mip
  // levels are then never made at all.
  bool mips = true;
  // Glyphs of an outlined or shadowed text, each one quad carrying its effect (GlyphAtlas.h):
  // the glyph shader draws the run twice, the effects, then the letters over all of them.
  bool glyphEffects = false;
  bool operator==(const DrawState&) const = default;
};

// Per-instance values of an instanced mesh draw: 96 bytes.
struct InstanceData {
  Mat4 model;
  Vec4 color;
  Vec4 uvTransform;  // tiling x, y, offset x, y
};

// A run of a mesh's indices.
struct IndexRange {
  std::uint32_t first = 0, count = 0;
};

// What every draw of one view shares.
struct ViewUniforms {
  Mat4 viewProjection{1};
  Vec3 cameraPosition{0, 0, 0};
  Vec3 lightDirection{0, -1, 0};  // the way light travels
  Vec3 lightColor{0, 0, 0};       // colour times intensity
  Vec3 ambient{1, 1, 1};
  Vec3 fogColor{0, 0, 0};
  int fogMode = 0;  // FogMode
  float fogStart = 0, fogEnd = 1, fogDensity = 0;
};

// The GPU side of the renderer. The renderer decides what to draw, in which order and in which
// batches; a device only carries the calls out. Headless runs have none. Every draw goes
// through one shader and one vertex layout, so a software rasteriser builds few pipelines.
class GpuDevice {
 public:
  virtual ~GpuDevice() = default;
  virtual void BeginFrame(int width, int height) = 0;
  virtual void SetViewport(const Rect2& pixels) = 0;
  virtual void SetScissor(const Rect2& pixels) = 0;  // w < 0: off
  virtual void Clear(bool color, const Color& c, bool depth) = 0;
  virtual void SetView(const ViewUniforms& view) = 0;
  // Instances of the frame's list, uploaded once per view before the draws that use them.
  virtual void UploadInstances(std::span<const InstanceData> instances) = 0;
  // Instances [firstInstance, + count) of the mesh's indices [firstIndex, + indexCount).
  virtual void DrawMesh(Mesh& mesh, Texture* texture, const DrawState& state,
                        std::size_t firstInstance, std::size_t count, std::size_t firstIndex,
                        std::size_t indexCount) = 0;
  // Several index ranges of a mesh for one instance of the frame's list, in one call.
  virtual void DrawMeshRanges(Mesh& mesh, Texture* texture, const DrawState& state,
                              std::size_t instance, const IndexRange* ranges,
                              std::size_t count) = 0;
  // Loose geometry (sprites, particles, text, the 2D layer), uploaded once per pass.
  virtual void UploadDynamic(std::span<const Vertex> vertices,
                             std::span<const std::uint32_t> indices) = 0;
  virtual void DrawDynamic(Texture* texture, const DrawState& state, std::size_t firstIndex,
                           std::size_t count) = 0;
  virtual void EndFrame() = 0;

  // A layer: one flat camera's picture kept in a texture of the device's own, so that a frame in
  // which only other cameras moved puts it on the screen with one quad instead of drawing it
  // again. `id` names it from frame to frame. A device that keeps none draws to the screen.
  //
  // The draws from BeginLayer to EndLayer go into the layer (cleared to transparent; with a depth
  // buffer when `depth`), in screen coordinates: `pixels` is the part of the screen it covers.
  // The layer holds premultiplied colour. False when the device keeps no layers.
  virtual bool BeginLayer(std::uint32_t /*id*/, const Rect2& /*pixels*/, bool /*depth*/) {
    return false;
  }
  virtual void EndLayer() {}
  // Puts the layer drawn last under `id` over the screen at its place (`opaque`: it covers its
  // rectangle, and replaces what is there).
  virtual void DrawLayer(std::uint32_t /*id*/, bool /*opaque*/) {}
  virtual void FreeLayer(std::uint32_t /*id*/) {}

  // The frame drawn so far, RGBA rows bottom-up.
  virtual bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) = 0;
  virtual std::string Describe() const = 0;
};

}  // namespace engine
