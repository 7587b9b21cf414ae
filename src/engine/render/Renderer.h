#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/Runtime.h"
#include "render/FrameRecorder.h"
#include "render/GpuDevice.h"

namespace engine {

class Camera;
class Light;
class RenderSettings;

// Counters of the last frame drawn (both passes), for benchmarks and tests.
struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int meshesDrawn = 0;    // mesh renderers inside a view
  int meshesCulled = 0;   // mesh renderers outside every view that could see them
  int meshesThinned = 0;  // thinned out (MeshRenderer::thinBelowPixels) inside a view
  int sprites = 0;
  int particles = 0;
  int textQuads = 0;
  std::size_t triangles = 0;
  // Flat cameras (and the 2D layer) put on the screen from a picture kept from an earlier frame.
  int layersReused = 0;
};

// Draws the scene: every camera by depth (sky, opaque meshes in instanced batches sorted by
// material, then blended meshes, sprites, particles and world text far to near), then the
// Draw2D queue over everything. Particles are simulated in Animate with scaled time. While the
// 2D layer covers the whole screen with something opaque (an interstitial ad, a movie, a menu's
// backdrop), the cameras are not drawn.
//
// With no device (headless) nothing is drawn, and by default no draw lists are built either:
// only the particle simulation runs. A test that wants the counters (or anything else that
// needs the lists) turns them on with SetBuildDrawLists; then culling, sorting and batching
// happen exactly as in a windowed run, so the counters are those of a windowed run.
class Renderer final : public System {
 public:
  explicit Renderer(std::unique_ptr<GpuDevice> device = nullptr);
  ~Renderer() override;

  void Animate(float dt) override;
  void Render() override;
  void Present() override;

  // Shows the drawn frame (the window's buffer swap); called at the end of Present.
  void SetPresenter(std::function<void()> present) { present_ = std::move(present); }
  // Keep a copy of every presented frame so the last one can be written at the end.
  void SetCapture(bool on) {
    if (on && !capture_) recorder_.Forget();  // the frame kept so far may be an old one
    capture_ = on;
  }
  bool capture() const { return capture_; }
  // Writes the last captured frame as PNG; false (with a log line) when there is none.
  bool WriteScreenshot(const std::filesystem::path& file) const;

  // Counters of the last frame; all zero for headless frames that built no draw lists.
  const RenderStats& stats() const { return stats_; }
  // Headless runs build the draw lists (and so the counters) only when asked; windowed runs
  // always do.
  void SetBuildDrawLists(bool on) { buildDrawLists_ = on; }
  bool buildsDrawLists() const { return device_ != nullptr || buildDrawLists_; }
  bool headless() const { return device_ == nullptr; }
  GpuDevice* device() const { return gpu_.get(); }

  // A frame whose draw calls are those of the frame before (nothing visible changed) is not
  // drawn again: the window keeps showing the last one. On by default with a device.
  void SetSkipUnchanged(bool on);
  // The next frame is drawn whatever it holds (the window was uncovered).
  void RedrawNext() { recorder_.Forget(); }
  // Frames drawn and shown since the start (the others were skipped as unchanged).
  std::int64_t framesDrawn() const { return framesDrawn_; }

 private:
  struct Impl;
  void DrawCameras();
  void DrawCamera(Camera& camera);
  // An opaque quad (a fill or a picture without transparency) over the whole screen in this
  // frame's 2D layer.
  bool OverlayCoversScreen() const;
  void AddSky(const Camera& camera, const RenderSettings& settings, const Light* light);
  void DrawOverlay();

  std::unique_ptr<GpuDevice> gpu_;  // the real device; none headless
  FrameRecorder recorder_;
  GpuDevice* device_ = nullptr;  // where the draws go: the recorder, or straight to gpu_
  std::int64_t framesDrawn_ = 0;
  std::unique_ptr<Impl> impl_;
  std::function<void()> present_;
  bool capture_ = false;
  bool buildDrawLists_ = false;
  bool worldDrawn_ = false, coveredLastFrame_ = false;
  bool layersPay_ = true;  // this frame's flat cameras may be kept in layers
  std::vector<std::uint8_t> lastFrame_;
  int lastWidth_ = 0, lastHeight_ = 0;
  RenderStats stats_, building_;
};

}  // namespace engine
