// The automatic player as `tallgrass --headless --autoplay` runs it: from a plain start through
// the loading scene, the main menu and the level selection into mission 1; or straight into the
// mission with --level 1. Either way it comes back to the menu scene and names the panel.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "hunt/AutoPlayer.h"
#include "menus/MenuAutoPlayer.h"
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

// The rating prompt over the level selection took every tap, and each tap counted as
// progress: the run never ended. It is answered "later", and the run plays on to its result.
TEST(MenuAutoplayTest, AnswersTheRatingPromptAndPlaysOn) {
  support::TempDir data;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
                         "INSERT INTO prefs VALUES('rateUsValue', 5);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const support::ProcessResult r = support::RunProcess(
      {TALLGRASS_BINARY, "--headless", "--autoplay", "--data-dir", data.path().string()}, {}, 60);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Level1: won (Kill 1 Deer)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\nmenu: level selection\n"), std::string::npos) << r.output;
}

// Every automatic run ends with a result line within a bound: in a hunt scene the hunt's player
// cannot play (nothing in it), and through the whole flow at a thousand frames a second, as in a
// window without a frame cap, where bounds counted in frames ran out during the movie.
TEST(MenuAutoplayTest, EveryRunEndsWithAResultLine) {
  struct Case {
    const char* what;
    float frame;
    const char* expected;
  };
  for (const Case& c : {Case{"a hunt scene it cannot play", 1.0f / 60, "menu: stuck on Level99"},
                        Case{"1000 frames a second", 0.001f, "menu: level selection"}}) {
    SCOPED_TRACE(c.what);
    support::Harness h;
    h.runtime().Add(std::make_unique<AutoPlayer>())->quitWhenLeft = false;
    MenuAutoPlayer* menus = h.runtime().Add(std::make_unique<MenuAutoPlayer>());
    if (c.frame > 0.01f)
      h.BuildScene("Level99", [](engine::Scene&) {});
    else
      h.LoadScene("Loading");
    // Game time, whatever the frames: a bound of ten seconds' idling, plus a first mission.
    for (int i = 0; menus->result().empty() && i * c.frame < 120; ++i) h.app().Frame(c.frame);
    EXPECT_EQ(menus->result(), c.expected);
  }
}

}  // namespace
