#pragma once
#include <string>

namespace engine {

// A full-screen movie on black, the way a phone plays a splash clip: while it plays the game's
// frames are held (Runtime::suspended) and a touch, a click or a key ends it early. Headless runs
// play it for its length in simulated time. The caller does not wait: PlayFullScreen returns at
// once and the movie covers the screen from the next frame on.
class MoviePlayer {
 public:
  // Starts `file`, a resource path inside the asset roots ("OrvSplash.mp4"). A missing or
  // undecodable file is logged in one line and nothing plays (returns false).
  static bool PlayFullScreen(const std::string& file);
  static bool IsPlaying();
  // Ends the movie now, as a tap would.
  static void Stop();
};

}  // namespace engine
