// The automatic player as `tallgrass --headless --autoplay` runs it: from a plain start through
// the loading scene, the main menu and the level selection into mission 1; or straight into the
// mission with --level 1. Either way it comes back to the menu scene and names the panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/Xvfb.h"

namespace {

TEST(MenuAutoplayTest, PlaysMissionOneAndReportsThePanelTheMenuOpens) {
  for (const std::vector<std::string>& start :
       {std::vector<std::string>{}, std::vector<std::string>{"--level", "1"}}) {
    SCOPED_TRACE(start.empty() ? "plain start" : "--level 1");
    support::TempDir data;
    std::vector<std::string> args{TALLGRASS_BINARY, "--headless", "--autoplay", "--data-dir",
                                  data.path().string()};
    args.insert(args.end(), start.begin(), start.end());
    const support::ProcessResult r = support::RunProcess(args, {}, 120);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto won = r.output.find("Level1: won (Kill 1 Deer) in ");
    const auto menu = r.output.find("\nmenu: level selection\n");
    EXPECT_NE(won, std::string::npos) << r.output;
    EXPECT_NE(menu, std::string::npos) << r.output;
    EXPECT_LT(won, menu);
    // The first visit of the menu scene in the process meets the movie.
    EXPECT_NE(r.output.find("movie: OrvSplash.mp4"), std::string::npos) << r.output;
  }
}

}  // namespace
