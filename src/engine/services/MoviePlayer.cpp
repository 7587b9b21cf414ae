#include "engine/services/MoviePlayer.h"

#include "engine/core/Log.h"

namespace engine {

// Until the decoder lands the menu behaves as it does for a missing movie: one line, no movie.
bool MoviePlayer::PlayFullScreen(const std::string& file) {
  Log::Write("movie: cannot play ", file, " (no decoder in this build)");
  return false;
}

bool MoviePlayer::IsPlaying() { return false; }

void MoviePlayer::Stop() {}

}  // namespace engine
