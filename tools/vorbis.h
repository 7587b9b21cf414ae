// Ogg Vorbis writer for the sound generator (libvorbis from Debian).
#pragma once

#include "synth.h"

#include <string>

namespace tg {

// Encodes `s` (mono, any rate) as Ogg Vorbis at the given VBR quality (-0.1 to 1; 0.5 gives
// about 60 to 90 kbit/s for these mono 44.1 kHz sounds). The output is byte-identical between runs: the encoder has no
// randomness and the stream's serial number is taken from the file name. The last page's
// granule position is the exact sample count, which is what the game reads as the length.
bool writeOgg(const std::string& path, const Sound& s, float quality = 0.5f);

} // namespace tg
