#include "services/AdService.h"

#include "input/Input.h"

#include <algorithm>
#include <cstdio>

#include "core/Log.h"
#include "core/Time.h"
#include "services/AddressOpener.h"
#include "services/HouseAds.h"

namespace engine {
namespace {
// Timers are compared with a little slack: 300 frames of float 1/60 s must count as 5 s.
constexpr double kSlack = 1e-4;

std::string Seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", t);
  return text;
}
}  // namespace

const char* AdService::RequestKindName(RequestKind kind) {
  switch (kind) {
    case RequestKind::Initialize:
      return "initialise";
    case RequestKind::MakeBannerView:
      return "make banner view";
    case RequestKind::ShowInterstitial:
      return "show interstitial";
    case RequestKind::ShowBanner:
      return "show banner";
    case RequestKind::HideBanner:
      return "hide banner";
    case RequestKind::LoadRewarded:
      return "load rewarded";
    case RequestKind::ShowRewarded:
      return "show rewarded";
  }
  return "?";
}

AdService::AdService(AdConfig config) : config_(std::move(config)) {}
AdService::AdService(DetachedTag) : detached_(true) {}

// The runtime may be gone already, so `held_` is dereferenced only after it proves to be the
// current one.
AdService::~AdService() {
  // A run that ends under an ad must not leave its runtime held.
  if (held_ && Runtime::HasCurrent() && &Runtime::Current() == held_) --held_->suspended;
}

AdService& AdService::Instance() {
  if (Runtime::HasCurrent())
    if (AdService* s = Runtime::Current().Get<AdService>()) return *s;
  static AdService standIn{DetachedTag{}};
  return standIn;
}

// Leaves banners_ alone: banners listed while ads are off appear once ads are switched on again,
// with no new request.
void AdService::SetShowAds(bool show) {
  showAds_ = show;
}
bool AdService::ShowAds() {
  return showAds_;
}

// A negative placement or a view id of 0 means the request has none, and that part is left out.
// For placement 2 and view 1 at 1.5 s the line starts "ads: show banner, placement 2, view 1, at
// 1.50 s: ".
void AdService::Record(RequestKind kind, int placement, int view, std::string_view outcome) {
  requests_.push_back({kind, placement, view, clock_});
  std::string line = std::string("ads: ") + RequestKindName(kind);
  if (placement >= 0) line += ", placement " + std::to_string(placement);
  if (view > 0) line += ", view " + std::to_string(view);
  line += ", at " + Seconds(clock_) + ": ";
  line += outcome;
  Log::Line(line);
}

void AdService::Initialize(bool userConsent, bool ccpa, bool permissionRequired) {
  const auto yesNo = [](bool b) { return b ? "yes" : "no"; };
  const std::string flags = std::string("consent ") + yesNo(userConsent) + ", ccpa " + yesNo(ccpa) +
                            ", permission required " + yesNo(permissionRequired);
  if (detached_)
    return Record(RequestKind::Initialize, -1, 0, flags + "; no ad service in this run");
  if (initRequested_)
    return Record(RequestKind::Initialize, -1, 0, flags + "; already started, ignored");
  initRequested_ = true;
  // Only sets the due time; Tick compares the clock with it and queues the success event, so a
  // handler added right after this call still gets it.
  initAt_ = clock_ + kInitSeconds;
  Record(RequestKind::Initialize, -1, 0, flags + "; starting");
}

// The id is what ShowBanner, HideBanner and BannerIn compare, so two views at one position stay
// distinct while copies of a handle mean the same view.
BannerViewHandle AdService::NewView(bool configured, BannerPosition position) {
  auto view = std::make_shared<BannerView>();
  view->id = nextViewId_++;
  view->configured = configured;
  view->position = position;
  return view;
}

BannerViewHandle AdService::MakeBannerView() {
  BannerViewHandle v = NewView(true, {});
  Record(RequestKind::MakeBannerView, -1, v->id,
         std::string("the configured view, at the ") +
             (config_.bannerEdge == AdConfig::Edge::Top ? "top" : "bottom"));
  return v;
}

BannerViewHandle AdService::MakeBannerView(BannerPosition position) {
  BannerViewHandle v = NewView(false, position);
  char where[64];
  std::snprintf(where, sizeof where, "at (%g, %g)", position.x, position.y);
  Record(RequestKind::MakeBannerView, -1, v->id, where);
  return v;
}

// The refusals are tested in order and the first that applies is the recorded outcome. A refused
// request changes nothing else and is not kept for later.
void AdService::ShowInterstitial(int placement) {
  const AdConfig::Placement* p = config_.Find(AdKind::Interstitial, placement);
  if (detached_)
    return Record(RequestKind::ShowInterstitial, placement, 0, "no ad service in this run");
  if (!p)
    return Record(RequestKind::ShowInterstitial, placement, 0,
                  "no interstitial unit is configured for it");
  if (overlay_ != Overlay::None)
    return Record(RequestKind::ShowInterstitial, placement, 0, "another ad is on screen; ignored");
  if (!showAds_)
    return Record(RequestKind::ShowInterstitial, placement, 0, "ads are off; nothing shown");
  Open(Overlay::Interstitial, placement);
  Record(RequestKind::ShowInterstitial, placement, 0, "shown, unit " + p->unit);
}

void AdService::ShowBanner(int placement, const BannerViewHandle& view) {
  const int id = view ? view->id : 0;
  const AdConfig::Placement* p = config_.Find(AdKind::Banner, placement);
  if (detached_) return Record(RequestKind::ShowBanner, placement, id, "no ad service in this run");
  if (!view)
    return Record(RequestKind::ShowBanner, placement, 0, "no banner view was given; nothing shown");
  if (!p)
    return Record(RequestKind::ShowBanner, placement, id, "no banner unit is configured for it");
  // A view carries one placement at a time. Showing view 1 with placement 2 and then 5 leaves a
  // single entry with 5, in its old place in the drawing order.
  auto it = std::find_if(banners_.begin(), banners_.end(),
                         [&](const ShownBanner& b) { return b.view->id == id; });
  if (it != banners_.end())
    it->placement = placement;
  else
    banners_.push_back({view, placement});
  Record(RequestKind::ShowBanner, placement, id,
         showAds_ ? "shown, unit " + p->unit : std::string("ads are off; nothing shown"));
}

void AdService::HideBanner(const BannerViewHandle& view) {
  if (!view)
    return Record(RequestKind::HideBanner, -1, 0, "no banner view was given; nothing hidden");
  const auto before = banners_.size();
  std::erase_if(banners_, [&](const ShownBanner& b) { return b.view->id == view->id; });
  Record(RequestKind::HideBanner, -1, view->id,
         banners_.size() < before ? "hidden" : "no banner was shown there");
}

void AdService::SceneUnloading(Scene&) {
  if (banners_.empty()) return;
  banners_.clear();
  Log::Line("ads: banners closed with their screen");
}

void AdService::LoadRewarded(int placement) {
  if (detached_)
    return Record(RequestKind::LoadRewarded, placement, 0, "no ad service in this run");
  if (!config_.Find(AdKind::Rewarded, placement))
    return Record(RequestKind::LoadRewarded, placement, 0, "no rewarded unit is configured for it");
  // Created on first use, and only for a configured number. A slot goes from empty to loading, to
  // ready in Tick, and back to empty in ShowRewarded, so it holds at most one video.
  RewardedSlot& slot = rewarded_[placement];
  if (slot.ready)
    return Record(RequestKind::LoadRewarded, placement, 0, "a video is already loaded");
  if (slot.loading) return Record(RequestKind::LoadRewarded, placement, 0, "already loading");
  slot.loading = true;
  slot.readyAt = clock_ + kRewardedLoadSeconds;
  Record(RequestKind::LoadRewarded, placement, 0, "loading");
}

bool AdService::IsRewardedAvailable(int placement) const {
  const auto it = rewarded_.find(placement);
  return it != rewarded_.end() && it->second.ready;
}

void AdService::ShowRewarded(int placement) {
  if (detached_)
    return Record(RequestKind::ShowRewarded, placement, 0, "no ad service in this run");
  const AdConfig::Placement* p = config_.Find(AdKind::Rewarded, placement);
  if (!p)
    return Record(RequestKind::ShowRewarded, placement, 0, "no rewarded unit is configured for it");
  if (!IsRewardedAvailable(placement))
    return Record(RequestKind::ShowRewarded, placement, 0, "no video is loaded; nothing shown");
  if (overlay_ != Overlay::None)
    return Record(RequestKind::ShowRewarded, placement, 0, "another ad is on screen; ignored");
  // Spent only after the last refusal, so a request turned away because another ad is open keeps
  // its video. The next showing needs a new LoadRewarded.
  rewarded_[placement].ready = false;
  if (!showAds_) {
    // With ads off the reward is still granted: both events are queued in their usual order and
    // raised by the next Deliver.
    pending_.push_back(Pending::Shown);
    pending_.push_back(Pending::Completed);
    return Record(RequestKind::ShowRewarded, placement, 0,
                  "ads are off; shown and completed at once");
  }
  Open(Overlay::Rewarded, placement);
  pending_.push_back(Pending::Shown);
  Record(RequestKind::ShowRewarded, placement, 0, "shown, unit " + p->unit);
}

// Callers must first check that no overlay is open: a second Open would overwrite `held_` and
// raise the count again, and Close would lower it only once.
void AdService::Open(Overlay kind, int placement) {
  overlay_ = kind;
  overlayPlacement_ = placement;
  overlayElapsed_ = 0;
  held_ = &Runtime::Current();
  ++held_->suspended;
}

// `completed` matters for a rewarded video alone, where it decides whether the completion event is
// queued. Calling this with no overlay open does nothing.
void AdService::Close(bool completed) {
  if (overlay_ == Overlay::None) return;
  const bool rewarded = overlay_ == Overlay::Rewarded;
  Log::Write(
      "ads: ", rewarded ? "rewarded video" : "interstitial", ", placement ", overlayPlacement_,
      ", closed after ", Seconds(overlayElapsed_),
      rewarded ? (completed ? ", watched to the end" : ", closed early: not completed") : "");
  overlay_ = Overlay::None;
  overlayPlacement_ = -1;
  if (held_) {
    --held_->suspended;
    held_ = nullptr;
  }
  if (rewarded && completed) pending_.push_back(Pending::Completed);
}

bool AdService::closeActive() const {
  switch (overlay_) {
    case Overlay::Interstitial:
      return overlayElapsed_ + kSlack >= kCloseActiveSeconds;
    case Overlay::Rewarded:
      return true;  // the player may give up the reward at any time
    case Overlay::None:
      return false;
  }
  return false;
}

Rect2 AdService::CloseControlRect() const {
  return HouseAds::CloseRect(Runtime::Current().screenSize);
}

int AdService::BannerIn(const BannerView& view) const {
  for (const ShownBanner& b : banners_)
    if (b.view->id == view.id) return b.placement;
  return -1;
}

// Sizes are given for a screen 720 high. At 1080 the scale is 1.5, so a banner height of 56
// becomes 84 and at the top edge it starts at 1080 - 84 = 996, with y counted from the bottom. A
// positioned view of 300 by 250 becomes 450 by 375, but its position is used unscaled.
Rect2 AdService::BannerRect(const BannerView& view) const {
  const Vec2 screen = Runtime::Current().screenSize;
  const float s = screen.y / 720.0f;
  if (view.configured) {
    const float h = config_.bannerHeight * s;
    return {0, config_.bannerEdge == AdConfig::Edge::Top ? screen.y - h : 0, screen.x, h};
  }
  return {static_cast<float>(view.position.x), static_cast<float>(view.position.y),
          config_.largeBannerSize.x * s, config_.largeBannerSize.y * s};
}

// Returns whether the release was used up. An open overlay takes it wherever it lands, so a press
// cannot reach a banner underneath.
bool AdService::OnPointerReleased(Vec2 screenPos) {
  if (overlay_ != Overlay::None) {
    if (closeActive() && CloseControlRect().Contains(screenPos)) {
      Log::Line("ads: close control pressed");
      Close(false);
    }
    return true;
  }
  if (!showAds_) return false;
  // Walks backwards because DrawBanners goes forwards: where two banners overlap, the one listed
  // last gets the press.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    if (!BannerRect(*it->view).Contains(screenPos)) continue;
    Log::Write("ads: banner placement ", it->placement, " pressed");
    AddressOpener::OpenAddress(config_.storePageAddress);
    return true;
  }
  return false;
}

void AdService::BeginFrame() {
  if (detached_) return;
  // The input devices have read this frame's events already (they come first in the loop).
  // An overlay is closed by a tap the game never sees; a banner takes only the game's own taps.
  if (overlay_ != Overlay::None ? Input::Unheld::pointerUp() : Input::pointerUp())
    OnPointerReleased(Input::pointerPosition());
  if (Input::Unheld::GetKeyUp(Key::Escape)) OnBackKey();
}

// Returns true under an overlay even while closing is not active yet, so the caller can treat the
// key as used.
bool AdService::OnBackKey() {
  if (overlay_ == Overlay::None) return false;
  if (closeActive()) {
    Log::Line("ads: back key pressed");
    Close(false);
  }
  return true;
}

void AdService::Tick(float realDelta, bool suspendedFrame) {
  // A long stall counts as at most kMaxFrame, so the ad timers fall behind real time instead of
  // leaping ahead; a negative delta counts as zero.
  const float dt = std::clamp(realDelta, 0.0f, Time::kMaxFrame);
  clock_ += dt;
  if (initRequested_ && !initialized_ && clock_ + kSlack >= initAt_) {
    initialized_ = true;
    Log::Write("ads: initialised at ", Seconds(clock_));
    pending_.push_back(Pending::Initialized);
  }
  for (auto& [placement, slot] : rewarded_) {
    if (slot.loading && clock_ + kSlack >= slot.readyAt) {
      slot.loading = false;
      slot.ready = true;
      Log::Write("ads: rewarded video, placement ", placement, ", loaded at ", Seconds(clock_));
    }
  }
  // An overlay's clock runs only in the frames it covers, so the frame that asked for it does
  // not count against it.
  if (suspendedFrame && overlay_ != Overlay::None) {
    overlayElapsed_ += dt;
    if (overlay_ == Overlay::Interstitial && overlayElapsed_ + kSlack >= kInterstitialSeconds)
      Close(false);
    else if (overlay_ == Overlay::Rewarded && overlayElapsed_ + kSlack >= kRewardedSeconds)
      Close(true);
  }
  // Comes last so that events queued above, such as a completed video, go out in the same tick,
  // after Close has released the runtime.
  Deliver();
}

void AdService::Deliver() {
  // Handlers may ask for more (a load on initialisation); what they cause waits for its own turn.
  for (int round = 0; round < 4 && !pending_.empty(); ++round) {
    // Emptied before the handlers run, so they can push to `pending_` without disturbing the loop
    // over `now`.
    const std::vector<Pending> now = std::exchange(pending_, {});
    for (Pending p : now) {
      switch (p) {
        case Pending::Initialized:
          OnInitializationSuccess.Raise();
          break;
        case Pending::Shown:
          OnRewardedVideoShown.Raise();
          break;
        case Pending::Completed:
          OnRewardedVideoCompleted.Raise();
          break;
      }
    }
  }
}

void AdService::Animate(float) {
  if (!detached_) Tick(Time::unscaledDeltaTime(), false);
}

void AdService::Suspended(float realDelta) {
  if (!detached_) Tick(realDelta, true);
}

std::vector<Rect2> AdService::BannerRects() const {
  std::vector<Rect2> out;
  if (detached_ || !showAds_) return out;
  for (const ShownBanner& b : banners_) out.push_back(BannerRect(*b.view));
  return out;
}

void AdService::DrawBanners() const {
  for (const ShownBanner& b : banners_)
    HouseAds::Banner(config_, BannerRect(*b.view), b.placement, !b.view->configured, kBannerOrder);
}

void AdService::Present() {
  if (detached_ || !showAds_) return;
  DrawBanners();
  const Vec2 screen = Runtime::Current().screenSize;
  // The interstitial is given the time left until its close control works, which turns negative
  // after that; the rewarded video is given its elapsed and total time.
  if (overlay_ == Overlay::Interstitial)
    HouseAds::Interstitial(config_, screen, overlayElapsed_, kCloseActiveSeconds - overlayElapsed_,
                           kOverlayOrder);
  else if (overlay_ == Overlay::Rewarded)
    HouseAds::Rewarded(config_, screen, overlayElapsed_, kRewardedSeconds, kOverlayOrder);
}

}  // namespace engine
