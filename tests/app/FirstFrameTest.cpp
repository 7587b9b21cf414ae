#include "engine/app/FirstFrame.h"

#include <gtest/gtest.h>

namespace {

// The start time is read after the command name, whatever that name holds.
TEST(FirstFrame, StartTimeIsField22AfterTheCommandName) {
  const std::string rest = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 987654 19 20";
  const struct {
    std::string line;
    long long ticks;
  } cases[] = {
      {"4242 (tallgrass)" + rest, 987654},
      {"4242 (a b) S) c)" + rest, 987654},  // spaces and parentheses in the name
      {"4242 (tallgrass) S 1 2 3", -1},     // cut short
      {"4242 tallgrass" + rest, -1},        // no name in parentheses
  };
  for (const auto& c : cases) EXPECT_EQ(engine::StartTicks(c.line), c.ticks) << c.line;
}

TEST(FirstFrame, ThisProcessStartedBeforeNow) {
  const double since = engine::SecondsSinceProcessStart();
  EXPECT_GE(since, 0);
  EXPECT_LT(since, 3600) << "the tests started less than an hour ago";
}

}  // namespace
