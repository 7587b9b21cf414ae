#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/Mesh.h"

namespace engine {

// An RGBA image (or a coverage mask, see FromCoverage). Loaded by resource path ("Images/UI/Panel" reads Images/UI/Panel.png from the
// asset folders); a missing or broken file gives one log line and a magenta placeholder. Loading
// reads a file's size only: its pixels are decoded when first asked for, and then stay in memory
// (headless runs read them); the renderer uploads them to the GPU on first use, and then lets go
// of the copy of a picture read from a file (ReleasePixels): the file is read again should
// anything ask for the pixels later. A file is decoded once per process unless its pixels were
// let go: loading the same path again gives the same texture, unless the file changed on disk
// since.
class Texture {
 public:
  static std::shared_ptr<Texture> Load(std::string_view resourcePath);
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string name);
  // One channel of coverage per pixel, drawn as white with that alpha (the glyph atlas: a
  // quarter of the memory of RGBA).
  static std::shared_ptr<Texture> FromCoverage(int width, int height,
                                               std::vector<std::uint8_t> coverage, std::string name);
  static std::shared_ptr<Texture> White();
  // Forgets the cache of loaded textures (tests).
  static void ClearCache();
  // Starts decoding the pictures at these resource paths on a worker thread (the first scene's,
  // while the window opens). Each picture takes the worker's result when its pixels are first
  // asked for, or decodes there itself if the worker has not reached it yet.
  static void Prefetch(const std::vector<std::string>& resourcePaths);
  // Image files decoded by Load since the process began (tests, benchmarks).
  static std::uint64_t DecodeCount();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  bool placeholder() const { return placeholder_; }
  const std::vector<std::uint8_t>& pixels() const {
    if (released_) ReadAgain();
    return pixels_;
  }
  int channels() const { return channels_; }  // 4: RGBA; 1: coverage
  // Frees the pixels of a picture read from a file (once the GPU has them); others keep theirs.
  // Whether the picture is opaque is worked out first, as it is asked every frame.
  void ReleasePixels();
  bool pixelsReleased() const { return released_; }

  // Every pixel fully opaque (worked out once per revision of the pixels): such a picture can be
  // drawn without blending.
  bool opaque() const;

  // Pixels to change in place (a glyph atlas growing); the renderer uploads them again.
  std::vector<std::uint8_t>& EditPixels() {
    pixels();
    ++revision;
    return pixels_;
  }

  // GPU side, managed by the renderer.
  unsigned glHandle = 0;
  bool repeat = false;   // wrap instead of clamp (terrain, bark)
  bool smooth = true;    // linear filtering with mipmaps; false: nearest (pixel art, masks)
  int mipLevels = 1000;  // smaller mip levels than this are not made (packed atlases bleed)
  std::uint32_t revision = 1;
  const std::uint64_t serial = Mesh::NextSerial();  // one numbering for both: never reused
  std::uint32_t uploadedRevision = 0;
  std::uint32_t glContext = 0;  // the device glHandle belongs to
  ~Texture();

 private:
  int width_ = 0, height_ = 0;
  int channels_ = 4;
  std::string name_;
  mutable bool placeholder_ = false;
  void ReadAgain() const;
  mutable std::vector<std::uint8_t> pixels_;
  std::string file_;  // the file the pixels were read from; empty: made in memory
  mutable bool released_ = false;
  struct Pending;  // a decode handed to the prefetch worker
  mutable std::shared_ptr<Pending> pending_;
  mutable std::uint32_t opaqueRevision_ = 0;  // the revision `opaque_` was worked out for
  mutable bool opaque_ = false;
};

}  // namespace engine
