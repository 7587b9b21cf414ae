#pragma once
#include "core/Math.h"
#include "render/Draw2D.h"
#include "services/AdConfig.h"

namespace engine {

// The look of our house ads, drawn with Draw2D quads and texts only: a dusk landscape of tall
// grass with a stag under a scope ring, the texts from the ad settings and the close control.
// Layout scales with the screen height (720 pixels is 1:1).
class HouseAds {
 public:
  // The close control of an interstitial or a rewarded video (top right).
  static Rect2 CloseRect(Vec2 screen);

  // `closeIn`: seconds until the close control wakes (0 or less: it is awake).
  static void Interstitial(const AdConfig& config, Vec2 screen, float elapsed, float closeIn,
                           int order);
  // `length`: the video's length in seconds, for the countdown and the progress bar.
  static void Rewarded(const AdConfig& config, Vec2 screen, float elapsed, float length, int order);
  // A strip across the screen (the configured view) or a box (a positioned view).
  static void Banner(const AdConfig& config, const Rect2& rect, int placement, bool box, int order);

  // The landscape inside `area`; `t` sways the grass (seconds), `dusk` (0..1) sets the sun.
  static void Picture(const Rect2& area, float t, float dusk, int order);
};

}  // namespace engine
