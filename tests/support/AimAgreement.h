#pragma once
// Does a red crosshair mean the shot hits, on animals in motion? Shared by the measuring program
// (bench/aim_agreement) and the test that holds the game to it.
//
// For each sample the view is turned onto a point at or near a live animal in the wanted motion
// (its clip: "RunLoop", "Jump"), a random offset of up to 1 m from its body so that a fair share
// of the samples are off it, and held still for two frames while the rifle fires every frame
// with the hunt's hit handling unhooked (nothing dies). The crosshair of the first frame is what
// the player sees as he presses fire; the shot of the second frame is the one he gets, since a
// press reaches the rifle in the frame after the picture it answers. The shot of the first frame
// is kept as well, to tell the two apart.
#include <cstdint>
#include <functional>

namespace support {

struct AimTally {
  int samples = 0, red = 0, redHit = 0, whiteMiss = 0;
  void Add(bool isRed, bool hit);
  double RedHitShare() const { return red ? double(redHit) / red : 1.0; }
  double WhiteMissShare() const {
    return samples > red ? double(whiteMiss) / (samples - red) : 1.0;
  }
  double Agreement() const { return samples ? double(redHit + whiteMiss) / samples : 1.0; }
};

struct AimAgreement {
  AimTally nextFrame;  // the crosshair of a frame against the shot of the next one
  AimTally sameFrame;  // against the shot of the same frame
  bool ready = false;  // false: no rifle, input record or camera in the running hunt
};

// Samples the hunt running in the active scene, which must be in active play; `step` runs one
// frame. Ends after `samples` samples or ten minutes of game time without a fitting animal.
AimAgreement MeasureAim(const std::function<void()>& step, const char* motion, int samples,
                        std::uint32_t seed);

}  // namespace support
