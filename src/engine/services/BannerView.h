#pragma once
#include <memory>

namespace engine {

// Where a positioned banner view sits: its bottom-left corner in screen pixels (origin bottom
// left).
struct BannerPosition {
  double x = 0;
  double y = 0;
};

// A place on screen where banners are shown, made by the ad service and named by later show
// and hide calls. A view either has its own position or is the configured view, whose edge and
// height come from the ad settings. Views are plain values shared by handle, so a view made in
// one run of the service is still understood by the next.
struct BannerView {
  int id = 0;
  bool configured = false;
  BannerPosition position;  // only for a positioned view
};

using BannerViewHandle = std::shared_ptr<const BannerView>;

}  // namespace engine
