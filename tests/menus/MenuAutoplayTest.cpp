// The automatic player from a plain start, as `tallgrass --headless --autoplay` runs it: through
// the loading scene, the main menu and the level selection into mission 1, and back.
#include <gtest/gtest.h>

#include <string>

#include "support/Harness.h"
#include "support/Xvfb.h"

namespace {

TEST(MenuAutoplayTest, APlainStartTapsThroughTheMenusIntoMissionOneAndReportsThePanel) {
  support::TempDir data;
  const support::ProcessResult r = support::RunProcess(
      {TALLGRASS_BINARY, "--headless", "--autoplay", "--data-dir", data.path().string()}, {}, 120);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto won = r.output.find("Level1: won (Kill 1 Deer) in ");
  const auto menu = r.output.find("\nmenu: level selection\n");
  EXPECT_NE(won, std::string::npos) << r.output;
  EXPECT_NE(menu, std::string::npos) << r.output;
  EXPECT_LT(won, menu);
  // The movie was met on the way: the menu scene was reached by the tap, not by a flag.
  EXPECT_NE(r.output.find("movie: OrvSplash.mp4"), std::string::npos) << r.output;
}

}  // namespace
