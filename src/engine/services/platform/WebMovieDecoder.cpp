// The browser's movies: the page's own video element plays the WebM made beside the MP4, over
// the canvas (which shows the player's black frame under it). Touches pass through the video to
// the canvas, so a tap ends the movie as on the desktop.
#include <emscripten.h>

#include <filesystem>

#include "services/MovieDecoder.h"

namespace engine {
namespace {
// A movie that never reports its end (a stalled video) gives the game back after this long.
constexpr double kLongest = 30.0;

class VideoElementDecoder final : public MovieDecoder {
 public:
  ~VideoElementDecoder() override {
    if (open_) EM_ASM({ if (Module.stopMovie) Module.stopMovie(); });
  }

  bool Open(const std::string& path, double& duration) override {
    if (!EM_ASM_INT({ return Module.playMovie ? Module.playMovie(UTF8ToString($0)) : 0; },
                    path.c_str())) {
      error = "the page cannot play movies";
      return false;
    }
    open_ = true;
    duration = kLongest;
    return true;
  }
  int width() const override { return 16; }
  int height() const override { return 9; }
  bool Next() override { return false; }
  double FrameTime() const override { return 0; }
  bool Convert(Texture&) override { return true; }
  bool ended() const override { return EM_ASM_INT({ return Module.movieEnded ? 1 : 0; }) != 0; }

 private:
  bool open_ = false;
};
}  // namespace

std::unique_ptr<MovieDecoder> MovieDecoder::Make() { return std::make_unique<VideoElementDecoder>(); }
void MovieDecoder::Release() {}
std::string MovieDecoder::FileFor(const std::string& file) {
  return std::filesystem::path(file).replace_extension(".webm").string();
}

}  // namespace engine
