#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "anim/AnimationClip.h"
#include "core/Object.h"

namespace engine {

class Transform;

// The playback of one clip of an Animation: its speed can be set at any time, before or after
// Play, and is kept across Play and Stop.
struct AnimationState {
  std::string name;
  float speed = 1;   // 1 is the clip's own pace, 0 holds it still, negative plays backwards
  float time = 0;    // seconds into the clip
  float weight = 1;  // share in a cross-fade
  WrapMode wrapMode = WrapMode::Once;
  bool enabled = false;  // playing

  float length() const { return clip ? clip->length : 0; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0; }

 private:
  friend class Animation;
  ClipRef clip;
  double playhead = 0;           // clip seconds since Play, not wrapped
  bool fresh = false;            // an event at the very start is still due
  std::uint32_t generation = 0;  // bumped by Play and Stop: a running event round stops
  float fadeSpeed = 0;           // weight per second while cross-fading (negative: fading out)
  std::vector<Ref<Transform>> targets;  // per track, found on first use
};

}  // namespace engine
