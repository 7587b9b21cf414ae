#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/Runtime.h"
#include "render/Draw2D.h"
#include "services/AdConfig.h"
#include "services/BannerView.h"

namespace engine {

// Our own ad mediation for the desktop, where no ad network exists: interstitial, banner and
// rewarded-video ads by placement, all of them house ads for Tallgrass itself, with the timing
// and events the game would see from a network. One instance per run, added by the platform;
// the game reaches it through Instance().
//
// Every request (kind, placement, view, time) is kept in memory and logged as one line.
// Interstitials and rewarded videos cover the screen and suspend the game (Runtime::suspended)
// until they close; their clocks are real time. Events are raised from the frame loop on the
// main thread, never from inside the call that caused them.
class AdService : public System {
 public:
  static constexpr float kInitSeconds = 0.5f;          // initialise → initialisation success
  static constexpr float kCloseActiveSeconds = 2.0f;   // an interstitial's close control wakes
  static constexpr float kInterstitialSeconds = 5.0f;  // an interstitial closes by itself
  static constexpr float kRewardedLoadSeconds = 1.5f;  // load → available
  static constexpr float kRewardedSeconds = 5.0f;      // the video's length
  static constexpr int kBannerOrder = 20000;           // above every game canvas
  static constexpr int kOverlayOrder = 25000;          // above banners, below notices

  enum class RequestKind {
    Initialize,
    MakeBannerView,
    ShowInterstitial,
    ShowBanner,
    HideBanner,
    LoadRewarded,
    ShowRewarded,
  };
  static const char* RequestKindName(RequestKind kind);
  struct Request {
    RequestKind kind;
    int placement = -1;  // -1: none
    int view = 0;        // 0: none
    double time = 0;     // seconds of real time since the service started
  };
  enum class Overlay { None, Interstitial, Rewarded };

  explicit AdService(AdConfig config);
  ~AdService() override;

  // The running game's service. Without one (a bare loop in a tool) a stand-in records and
  // logs requests and shows nothing.
  static AdService& Instance();

  // "Ads off": every request is still taken, recorded and answered with its events, but nothing
  // is drawn and nothing covers the game; a rewarded video reports shown and completed at once.
  static void SetShowAds(bool show);
  static bool ShowAds();

  // Starts the service; OnInitializationSuccess is raised once, kInitSeconds later. Calls made
  // before then are served as usual.
  void Initialize(bool userConsent, bool ccpa, bool permissionRequired);
  bool initialized() const { return initialized_; }

  // A view at the configured edge, or at `position`.
  BannerViewHandle MakeBannerView();
  BannerViewHandle MakeBannerView(BannerPosition position);

  // Returns at once; the ad covers the screen from this frame on.
  void ShowInterstitial(int placement);
  // Shows the banner of `placement` in `view`, replacing the one shown there.
  void ShowBanner(int placement, const BannerViewHandle& view);
  void HideBanner(const BannerViewHandle& view);

  void LoadRewarded(int placement);
  bool IsRewardedAvailable(int placement) const;
  // Shows a loaded video: OnRewardedVideoShown as it starts, OnRewardedVideoCompleted when it
  // has run to its end. Closed early, it completes nothing. A shown video is used up.
  void ShowRewarded(int placement);

  std::string RateUsAddress() const { return config_.rateUsAddress; }
  std::string StorePageAddress() const { return config_.storePageAddress; }
  // Empty when no banner unit is configured.
  std::string BannerUnitId() const { return config_.bannerUnitId; }

  Event<> OnInitializationSuccess;
  Event<> OnRewardedVideoShown;
  Event<> OnRewardedVideoCompleted;

  // Input, fed by the input layer before the game sees it. True when the service took it: an
  // overlay takes every press while it is up; a banner takes presses on itself.
  bool OnPointerReleased(Vec2 screenPos);
  // Reads the player's taps and the back key for the overlay and the banners.
  void BeginFrame() override;
  bool OnBackKey();

  // What is on screen.
  Overlay overlay() const { return overlay_; }
  float overlayElapsed() const { return overlayElapsed_; }
  bool closeActive() const;
  Rect2 CloseControlRect() const;
  // The placement shown in a view, or -1.
  int BannerIn(const BannerView& view) const;
  Rect2 BannerRect(const BannerView& view) const;
  // Where banners cover the screen now; none while ads are off.
  std::vector<Rect2> BannerRects() const;

  const std::vector<Request>& Requests() const { return requests_; }
  double now() const { return clock_; }
  const AdConfig& config() const { return config_; }
  void SetConfig(AdConfig config) { config_ = std::move(config); }

  void Animate(float) override;
  void Suspended(float realDelta) override;
  void Present() override;
  // A banner belongs to the screen that asked for it: a new scene starts without one.
  void SceneUnloading(Scene&) override;

 private:
  struct DetachedTag {};
  explicit AdService(DetachedTag);

  enum class Pending { Initialized, Shown, Completed };
  struct RewardedSlot {
    bool loading = false;
    bool ready = false;
    double readyAt = 0;
  };
  struct ShownBanner {
    BannerViewHandle view;
    int placement;
  };

  void Tick(float realDelta, bool suspendedFrame);
  void Deliver();
  void Record(RequestKind kind, int placement, int view, std::string_view outcome);
  BannerViewHandle NewView(bool configured, BannerPosition position);
  void Open(Overlay kind, int placement);
  void Close(bool completed);
  void DrawBanners() const;

  AdConfig config_;
  bool detached_ = false;
  double clock_ = 0;
  bool initRequested_ = false;
  bool initialized_ = false;
  double initAt_ = 0;
  std::map<int, RewardedSlot> rewarded_;
  std::vector<ShownBanner> banners_;
  std::vector<Pending> pending_;
  std::vector<Request> requests_;
  Overlay overlay_ = Overlay::None;
  int overlayPlacement_ = -1;
  float overlayElapsed_ = 0;
  Runtime* held_ = nullptr;  // the runtime suspended by the overlay
  static inline int nextViewId_ = 1;
  static inline bool showAds_ = true;
};

}  // namespace engine
