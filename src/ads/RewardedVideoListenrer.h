#pragma once

// What a component implements to hear that the rewarded video it asked for has been watched to
// the end. AdsUtility::showRewardedVideo registers the calling component when it implements
// this; after the call the utility has the next video loaded.
class RewardedVideoListenrer {
 public:
  virtual ~RewardedVideoListenrer() = default;
  virtual void RewardedVideoComplete() = 0;
};
