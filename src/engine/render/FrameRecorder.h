#pragma once
#include <cstdint>
#include <span>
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
//
// The renderer marks where each camera's calls begin (Layer). A flat camera whose calls have
// stayed the same for a while (a menu's controls while the savanna behind them drifts) is drawn
// once into a layer of the device and from then on put on the screen with one quad; only what
// moved is drawn again. A camera that keeps changing is drawn straight to the screen and keeps
// no layer.
class FrameRecorder final : public GpuDevice {
 public:
  // Frames a camera's calls stay the same before its picture is kept in a layer: one that
  // changes more often (a drift a pixel at a time) would cost the copy in and out each time.
  static constexpr int kRestFrames = 30;

  // The next frame counts as changed whatever it draws, and is played in full, no camera from
  // its layer (the window was uncovered, a screenshot was asked for, a benchmark's full frame).
  void Forget() {
    forget_ = true;
    stale_ = true;
  }
  // The frame recorded since BeginFrame draws the same as the one before it.
  bool SameAsPrevious() const { return !stale_ && current_ == previous_; }
  // Carries the recorded frame out on `device` (all but its EndFrame), cameras at rest from
  // their layers; returns how many were put on the screen from a layer drawn before.
  int Replay(GpuDevice& device);
  // Lets go of every layer `device` keeps for this recorder (the device is about to go).
  void FreeLayers(GpuDevice& device);

  // The calls from here to the next Layer (or the frame's end) are those of the camera `key`
  // (the same from frame to frame), covering `pixels` of the screen. `cacheable`: its picture
  // may be kept in a layer (a flat view that clears its depth, over none that reads it);
  // `opaque`: it covers its rectangle.
  void Layer(std::uint64_t key, const Rect2& pixels, bool cacheable, bool opaque);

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
  // Ends the frame's record: each camera's calls are compared with its calls the frame before.
  void EndFrame() override;
  bool ReadPixels(int, int, std::vector<std::uint8_t>&) override { return false; }
  std::string Describe() const override { return "frame recorder"; }

 private:
  // One camera's calls: bytes [begin, end) of the record.
  struct Segment {
    std::uint64_t key = 0;
    Rect2 pixels{0, 0, 0, 0};
    bool cacheable = false, opaque = false;
    bool depth = false;  // a draw writes depth
    std::size_t begin = 0, end = 0;
  };
  // What is known of a camera across frames.
  struct Kept {
    std::uint64_t key;
    std::uint32_t id;      // its layer's name on the device
    int rest = 0;          // frames its calls have stayed the same
    bool layered = false;  // the device holds its layer, drawn from its calls as they are now
    bool seen = true;      // in the frame just recorded
  };

  template <class T>
  void Put(const T& value);
  template <class T>
  void PutArray(std::span<const T> items);
  void PutMesh(const Mesh& mesh);
  void PutTexture(const Texture* texture);
  void PutState(const DrawState& state);
  void Play(GpuDevice& device, std::size_t begin, std::size_t end) const;
  Kept& KeptFor(std::uint64_t key);

  // The calls of the frame being built and of the one before, as bytes; arrays in them are
  // aligned to their type, so that they are handed to the device where they lie.
  std::vector<std::uint8_t> current_, previous_;
  std::vector<Segment> segments_, previousSegments_;
  std::vector<Kept> kept_;
  std::uint32_t nextId_ = 1;
  bool forget_ = false;  // the frame begun next counts as changed too
  bool stale_ = false;   // the frame being built counts as changed
};

}  // namespace engine
