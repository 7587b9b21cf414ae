#pragma once
#include <memory>
#include <string>

namespace engine {

class Texture;

// One open movie for MoviePlayer, decoded by the platform: FFmpeg on the desktop; in the browser
// the page's own video element, which shows the pictures over the game itself.
class MovieDecoder {
 public:
  // The platform's decoder.
  static std::unique_ptr<MovieDecoder> Make();
  // The file this platform plays for the movie `file` (the browser's WebM beside the MP4).
  static std::string FileFor(const std::string& file);
  // Once no movie plays: lets go of what decoding needed (the desktop's FFmpeg libraries).
  static void Release();
  virtual ~MovieDecoder() = default;

  // Opens the file and decodes its first frame; false with `error` set when it cannot.
  virtual bool Open(const std::string& path, double& duration) = 0;
  // The pictures' size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Decodes the next frame; false at the end, or on a fault (`error` set).
  virtual bool Next() = 0;
  // Seconds from the movie's start at which the decoded frame is due.
  virtual double FrameTime() const = 0;
  // The decoded frame as RGBA into the texture, rows bottom-up; false when it cannot be.
  virtual bool Convert(Texture& texture) = 0;
  // True once the movie has played out where the decoder, not the player, keeps its clock.
  virtual bool ended() const { return false; }

  bool pending = false;  // a decoded frame waits to be shown
  std::string error;     // why decoding stopped early ("" at a clean end)
};

}  // namespace engine
