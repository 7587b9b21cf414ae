#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Runtime.h"

namespace engine {

class MovieDecoder;
class Texture;

// A full-screen movie on black, the way a phone plays a splash clip: while it plays the game's
// frames are held (Runtime::suspended) and a touch, a click or a key ends it early. Headless runs
// play it for its length in simulated time. The caller does not wait: PlayFullScreen returns at
// once and the movie covers the screen from the next frame on.
//
// Decoded by the platform's MovieDecoder (FFmpeg's libraries on the desktop) into one streaming
// texture, a frame at a time on the main thread as real time reaches it; in the browser the page
// plays it in a video element over the game. One instance per run,
// added by the platform as a System like the ad service; the static calls reach it.
class MoviePlayer : public System {
 public:
  static constexpr int kOrder = 29000;  // above ads (25000), below notices (30000)

  MoviePlayer();
  ~MoviePlayer() override;

  // Starts `file`, a resource path inside the asset roots ("OrvSplash.mp4"). A missing or
  // undecodable file is logged in one line and nothing plays (returns false).
  static bool PlayFullScreen(const std::string& file);
  static bool IsPlaying();
  // Ends the movie now, as a tap would.
  static void Stop();
  // The running game's player, or nullptr (a bare loop).
  static MoviePlayer* Instance();

  bool playing() const { return playing_; }
  // Seconds of the movie shown so far, and its length.
  double elapsed() const { return elapsed_; }
  double duration() const { return duration_; }
  // Frames decoded and shown (0 headless, where nothing is decoded after the first check).
  int framesShown() const { return framesShown_; }
  // The frame on screen (null headless), RGBA rows bottom-up.
  const std::shared_ptr<Texture>& frame() const { return texture_; }

  void BeginFrame() override;
  void Suspended(float realDelta) override;
  void Present() override;

 private:
  bool Play(const std::string& file);
  void Finish(const char* why);
  bool ShowDueFrames();

  std::unique_ptr<MovieDecoder> decoder_;
  std::shared_ptr<Texture> texture_;
  std::string file_;
  bool playing_ = false;
  bool ending_ = false;  // cancelled: held one more frame so the game never sees the press
  bool pointerHeldAtStart_ = false;
  std::vector<int> keysHeldAtStart_;
  double elapsed_ = 0;
  double duration_ = 0;
  int framesShown_ = 0;
  Runtime* held_ = nullptr;
};

}  // namespace engine
