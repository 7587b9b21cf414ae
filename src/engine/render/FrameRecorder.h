#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/GpuDevice.h"

namespace engine {

// A device that only writes down the calls of a frame, so that the renderer can tell whether
// the frame it just built draws exactly what the previous one drew (a menu at rest, a paused
// game): then the window keeps showing the last frame and the rasteriser does nothing. A frame
// that differs is played back on the real device. Meshes and pictures are written down by
// their serial and revision, so a changed texture or a rebuilt mesh counts as a change; their
// pointers are only used for the play back within the same frame.
class FrameRecorder final : public GpuDevice {
 public:
  // The next frame counts as changed whatever it draws (the window was uncovered, a screenshot
  // was asked for).
  void Forget() {
    previous_.clear();
    forget_ = true;
  }
  // The frame recorded since BeginFrame draws the same as the one before it.
  bool SameAsPrevious() const { return current_ == previous_; }
  // Carries the recorded frame out on `device` (all but its EndFrame).
  void Replay(GpuDevice& device) const;

  void BeginFrame(int width, int height) override;
  void SetViewport(const Rect2& pixels) override;
  void SetScissor(const Rect2& pixels) override;
  void Clear(bool color, const Color& c, bool depth) override;
  void SetView(const ViewUniforms& view) override;
  void UploadInstances(const std::vector<InstanceData>& instances) override;
  void DrawMesh(Mesh& mesh, Texture* texture, const DrawState& state, std::size_t firstInstance,
                std::size_t count, std::size_t firstIndex, std::size_t indexCount) override;
  void DrawMeshRanges(Mesh& mesh, Texture* texture, const DrawState& state, std::size_t instance,
                      const IndexRange* ranges, std::size_t count) override;
  void UploadDynamic(const std::vector<Vertex>& vertices,
                     const std::vector<std::uint32_t>& indices) override;
  void DrawDynamic(Texture* texture, const DrawState& state, std::size_t firstIndex,
                   std::size_t count) override;
  void EndFrame() override {}
  bool ReadPixels(int, int, std::vector<std::uint8_t>&) override { return false; }
  std::string Describe() const override { return "frame recorder"; }

 private:
  template <class T>
  void Put(const T& value);
  void PutArray(const void* data, std::size_t bytes);
  void PutMesh(const Mesh& mesh);
  void PutTexture(const Texture* texture);
  void PutState(const DrawState& state);

  // The calls of the frame being built and of the one before, as bytes.
  std::vector<std::uint8_t> current_, previous_;
  bool forget_ = false;  // the frame begun next has nothing to match either
};

}  // namespace engine
