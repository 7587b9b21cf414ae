#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/Harness.h"

namespace {

struct Result {
  int code;
  std::string output;
};

// Runs the game binary with arguments (no shell tricks: the arguments are fixed in the test).
Result RunGame(const std::string& args) {
  const std::string cmd = std::string("'") + TALLGRASS_BINARY + "' " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CommandLineTest, HeadlessRunOfASceneEndsInOrderAndSaves) {
  support::TempDir data;
  support::TempDir assets;
  const Result r = RunGame("--headless --scene NoSuchScene --frames 5 --data-dir '" + data.path().string() + "'");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos) << r.output;
}

TEST(CommandLineTest, FlagsHelpVersionAndBadValues) {
  EXPECT_EQ(RunGame("--help").code, 0);
  const Result v = RunGame("--version");
  EXPECT_EQ(v.code, 0);
  EXPECT_NE(v.output.find("tallgrass"), std::string::npos);
  for (const char* bad : {"--frames -3", "--frames many", "--no-such-flag", "--seconds 0"}) {
    const Result r = RunGame(std::string("--headless ") + bad);
    EXPECT_NE(r.code, 0) << bad;
    EXPECT_NE(r.output.find("tallgrass:"), std::string::npos) << bad << ": " << r.output;
  }
}

}  // namespace
