/*
 * Checks the advertising settings from both ends: the shipped file must load without a word in the
 * log, and faulty texts must each give one short log line while the sound entries survive. Both
 * tests start the log capture before reading the settings and compare what was logged with the
 * resulting config. A last test covers the filling in of marks such as {appId}, which the
 * addresses in the settings rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/services/AdConfig.h"
#include "support/Harness.h"

namespace {
using engine::AdConfig;
using engine::AdKind;

TEST(AdConfig, ShippedSettingsCoverEveryPlacementTheGameUses) {
  support::Harness h;  // sets the asset folders
  engine::Log::StartCapture();
  const AdConfig c =
      AdConfig::Load(engine::Resources::AssetsDir() / "config" / "ads.json", "com.tallgrass.hunt");
  EXPECT_EQ(engine::Log::StopCapture(), "");
  // A placement is found by kind and number together: 2 occurs both as an interstitial and as a
  // banner.
  const std::pair<AdKind, int> used[] = {
      {AdKind::Interstitial, 0}, {AdKind::Banner, 1},       {AdKind::Interstitial, 2},
      {AdKind::Banner, 2},       {AdKind::Interstitial, 3}, {AdKind::Rewarded, 4},
      {AdKind::Interstitial, 5}, {AdKind::Banner, 6},       {AdKind::Banner, 7}};
  for (const auto& [kind, number] : used)
    EXPECT_NE(c.Find(kind, number), nullptr) << AdKindName(kind) << " " << number;
  // Number 4 exists as a rewarded placement, so this shows that Find does not settle for a
  // matching number of another kind.
  EXPECT_EQ(c.Find(AdKind::Interstitial, 4), nullptr);
  EXPECT_FALSE(c.bannerUnitId.empty());
  EXPECT_NE(c.storePageAddress.find("com.tallgrass.hunt"), std::string::npos);
  EXPECT_EQ(c.rateUsAddress.find("{appId}"), std::string::npos);
  EXPECT_FALSE(c.bannerLines.empty());
}

TEST(AdConfig, EachFaultIsOneLineNamingFileAndEntryAndTheRestStillCounts) {
  // A valid entry set beside faulty ones; the expected count of 1 shows that it is kept when its
  // neighbour is rejected.
  const std::string good = R"({"placement": 0, "kind": "interstitial", "unit": "a"})";
  struct Case {
    std::string text;
    std::string entry;  // expected in the fault line
    std::size_t placements;
  };
  // Some values sit just past a limit: 1e400 is too large for a double, 1e39 fits a double but not
  // a float, and 4294967296 is 2 to the 32nd, which would wrap to 0 in a 32-bit integer and pass
  // as a valid placement. For a repeated placement one entry remains.
  const Case cases[] = {
      {"{ \"placements\": [", "ads.json: not valid JSON: [json.exception.parse_error", 0},
      {"[1, 2]", "expected an object at the top", 0},
      {R"({"placements": [)" + good + R"(, {"placement": 1, "kind": "video", "unit": "b"}]})",
       "ads.json: placements[1].kind: expected interstitial, banner or rewarded, got \"video\"", 1},
      {R"({"placements": [)" + good + "," + good + "]}",
       "placements[1]: a second interstitial placement 0", 1},
      {R"({"placements": [{"placement": -2, "kind": "banner", "unit": "b"}, )" + good + "]}",
       "placements[0].placement", 1},
      {R"({"placements": [)" + good + R"(], "banner": {"edge": "middle"}})",
       "ads.json: banner.edge: expected top or bottom", 1},
      {R"({"banner": {"height": "tall"}})", "ads.json: banner.height: expected a number", 0},
      {R"({"bannner": {}})", "ads.json: bannner: unknown entry", 0},
      {R"({"house": {"banner": {"lines": ["a", 3, "b"]}}})", "house.banner.lines[1]", 0},
      // Faults the JSON library reports with other exceptions than a parse error.
      {R"({"banner": {"height": 1e400}})", "ads.json: not readable JSON: ", 0},
      {R"({"banner": {"height": 1e39}})", "ads.json: banner.height: expected a number from", 0},
      {R"({"placements": [{"placement": 4294967296, "kind": "banner", "unit": "b"}]})",
       "placements[0].placement", 0},
      {"{\"house\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       "ads.json: nested deeper than", 0},
      {"{\"" + std::string(5000, 'x') + "\": 1}", "unknown entry", 0},
      {R"({"banner": {"edge": ")" + std::string(5000, 'x') + R"("}})", "banner.edge", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 200));
    engine::Log::StartCapture();
    const AdConfig config = AdConfig::Parse(c.text, "assets/config/ads.json", "id");
    const std::string log = engine::Log::StopCapture();
    // Counts line ends, so a fault reported twice or spread over several lines fails as surely as
    // a silent one.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(c.entry), std::string::npos) << log;
    // Keeps the 5000-character names and values above from being written to the log in full.
    EXPECT_LT(log.size(), 600u) << log.substr(0, 600);
    EXPECT_EQ(config.placements.size(), c.placements);
    // No case supplies a valid edge or height, so the defaults must stand in all of them.
    EXPECT_EQ(config.bannerEdge, AdConfig::Edge::Bottom);
    EXPECT_EQ(config.bannerHeight, 56);
  }
}

TEST(AdConfig, FillInReplacesEveryMark) {
  EXPECT_EQ(AdConfig::FillIn("{appId}/rate/{appId}", "appId", "x.y"), "x.y/rate/x.y");
  // The value contains the mark itself. It must be put in once and not searched again, or the
  // replacing would never end.
  EXPECT_EQ(AdConfig::FillIn("Close in {seconds}", "seconds", "{seconds}"), "Close in {seconds}");
}

}  // namespace
