#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace engine {

enum class AdKind { Interstitial, Banner, Rewarded };
const char* AdKindName(AdKind kind);

// The ad settings (assets/config/ads.json): which placements exist and their ad units, the
// addresses, the banner geometry and the texts of our house ads. Every fault is reported in one
// line naming the file and the entry; the broken entry is dropped or takes its default and the
// rest of the file still counts. No file at all means no placements: every request is then
// recorded and logged but nothing is shown.
// The house ads' headline when the file names none: the product's name in capitals.
std::string DefaultHeadline();

struct AdConfig {
  struct Placement {
    int placement = 0;
    AdKind kind = AdKind::Interstitial;
    std::string unit;
  };
  enum class Edge { Top, Bottom };

  std::vector<Placement> placements;
  // The configured banner view's unit; empty when none is configured.
  std::string bannerUnitId;
  Edge bannerEdge = Edge::Bottom;
  float bannerHeight = 56;         // pixels on a 720-pixel-high screen; scaled with the screen
  Vec2 largeBannerSize{300, 250};  // a positioned view's banner, also scaled with the screen
  // Addresses; "{appId}" in them stands for the application identifier.
  std::string rateUsAddress;
  std::string storePageAddress;

  struct Interstitial {
    std::string label = "Advertisement";
    std::string headline = DefaultHeadline();
    std::string tagline;
    std::string closeText = "Close";
    std::string closeInText = "Close in {seconds}";
  } interstitial;
  struct Rewarded {
    std::string label = "Advertisement";
    std::string headline = DefaultHeadline();
    std::string tagline;
    // The game pays when a video is shown: the clock only says how long the clip runs.
    std::string countdownText = "Ends in {seconds}";
    std::string closeText = "Close";
  } rewarded;
  std::string bannerHeadline = DefaultHeadline();
  std::vector<std::string> bannerLines;

  // The placement of this kind and number, or nullptr when it is not configured.
  const Placement* Find(AdKind kind, int placement) const;

  // Reads the settings from JSON text; `file` names the source in fault lines. `appId`
  // replaces "{appId}" in the addresses.
  static AdConfig Parse(std::string_view text, const std::string& file, const std::string& appId);
  // Reads the file; a missing or unreadable file gives one line and the defaults.
  static AdConfig Load(const std::filesystem::path& file, const std::string& appId);

  // Replaces every "{name}" in `text` by `value` ("Close in {seconds}").
  static std::string FillIn(std::string text, std::string_view name, std::string_view value);
};

}  // namespace engine
