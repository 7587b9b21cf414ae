#pragma once
#include <memory>
#include <string>

#include "render/GpuDevice.h"

namespace engine {

// The renderer's device over OpenGL 3.3 core or ES 3.0 (see GlApi.h). One shader program draws
// everything (meshes, the sky dome, sprites, particles, glyphs; lit or not, fogged or not, by
// uniforms). Needs a current context when made and for its whole life.
class GlDevice final : public GpuDevice {
 public:
  // Builds the main shader (the others are built by their first draw); nullptr (with a log line
  // saying why) when the context cannot.
  static std::unique_ptr<GlDevice> Create();
  ~GlDevice() override;

  void BeginFrame(int width, int height) override;
  void SetViewport(const Rect2& pixels) override;
  void SetScissor(const Rect2& pixels) override;
  void Clear(bool color, const Color& c, bool depth) override;
  void SetView(const ViewUniforms& view) override;
  void UploadInstances(std::span<const InstanceData> instances) override;
  void DrawMesh(Mesh& mesh, Texture* texture, const DrawState& state, std::size_t firstInstance,
                std::size_t count, std::size_t firstIndex, std::size_t indexCount) override;
  void DrawMeshRanges(Mesh& mesh, Texture* texture, const DrawState& state, std::size_t instance,
                      const IndexRange* ranges, std::size_t count) override;
  void UploadDynamic(std::span<const Vertex> vertices,
                     std::span<const std::uint32_t> indices) override;
  void DrawDynamic(Texture* texture, const DrawState& state, std::size_t firstIndex,
                   std::size_t count) override;
  void EndFrame() override;
  bool BeginLayer(std::uint32_t id, const Rect2& pixels, bool depth) override;
  void EndLayer() override;
  void DrawLayer(std::uint32_t id, bool opaque) override;
  void FreeLayer(std::uint32_t id) override;
  bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) override;
  std::string Describe() const override;

 private:
  GlDevice() = default;
  struct State;
  bool Init();
  void Apply(const DrawState& state);
  // Binds the main, solid or glyph pipeline with the current view, building it on first use;
  // false when it does not build (the draw is skipped, logged once).
  bool Use(int program);
  bool Build(int program);
  void SyncView();
  // Everything a mesh draw needs before the call: the mesh on the GPU, the pipeline, the state,
  // the texture, and the instance attributes from `firstInstance`.
  bool Prepare(Mesh& mesh, Texture* texture, const DrawState& state, std::size_t firstInstance);
  void Bind(Texture* texture, bool repeat, bool mips);
  void Upload(Mesh& mesh);
  std::unique_ptr<State> s_;
};

}  // namespace engine
