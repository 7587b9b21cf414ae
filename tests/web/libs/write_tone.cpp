// Writes the check's Ogg Vorbis file with the game's own sound encoder: half a second of a
// 440 Hz tone at 44.1 kHz.
#include "synth.h"
#include "vorbis.h"

#include <cmath>
#include <cstdio>

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_tone FILE.ogg\n");
    return 2;
  }
  tg::Sound tone(44100, 0.5f);
  for (size_t i = 0; i < tone.size(); ++i) tone.data[i] = 0.6f * std::sin(tg::kTwoPi * 440.0f * tone.time(i));
  return tg::writeOgg(argv[1], tone) ? 0 : 1;
}
