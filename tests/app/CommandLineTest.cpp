#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <map>
#include <regex>
#include <cstdio>
#include <cstdlib>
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

TEST(CommandLineTest, ASceneThatDoesNotLoadIsOneLineAndAFailingExit) {
  support::TempDir data;
  support::TempDir assets;
  const Result r = RunGame("--headless --scene NoSuchScene --frames 5 --data-dir '" + data.path().string() + "'");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos) << r.output;
}

TEST(CommandLineTest, AMissingAssetFolderIsOneLineAndAFailingExit) {
  support::TempDir data;
  for (const std::string& how : {std::string("--assets '") + (data.path() / "none").string() + "'",
                                 std::string("--assets '") + data.path().string() + "'"}) {
    const Result r = RunGame("--headless --frames 1 --data-dir '" + data.path().string() + "' " + how);
    EXPECT_EQ(r.code, 1) << how;
    EXPECT_EQ(r.output.rfind("tallgrass: ", 0), 0u) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
  }
  ::setenv("TALLGRASS_ASSETS", "/nonexistent", 1);
  const Result env = RunGame("--headless --frames 1 --data-dir '" + data.path().string() + "'");
  ::unsetenv("TALLGRASS_ASSETS");
  EXPECT_EQ(env.code, 1);
  EXPECT_NE(env.output.find("/nonexistent (from TALLGRASS_ASSETS) does not exist"), std::string::npos)
      << env.output;
}

TEST(CommandLineTest, FlagsHelpVersionAndBadValues) {
  EXPECT_EQ(RunGame("--help").code, 0);
  const Result v = RunGame("--version");
  EXPECT_EQ(v.code, 0);
  EXPECT_TRUE(std::regex_match(v.output, std::regex(R"(tallgrass \d+\.\d+\.\d+ \(commit ([0-9a-f]{12}(-dirty)?|unknown)\)\n)")))
      << v.output;
  for (const char* bad : {"--frames -3", "--frames many", "--no-such-flag", "--seconds 0"}) {
    const Result r = RunGame(std::string("--headless ") + bad);
    EXPECT_NE(r.code, 0) << bad;
    EXPECT_NE(r.output.find("tallgrass:"), std::string::npos) << bad << ": " << r.output;
  }
}

}  // namespace

namespace {

// What the file holds, key -> value text, read with the sqlite3 library.
std::map<std::string, std::string> StoredValues(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
        reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(CommandLineTest, TheAutomaticPlayerWinsTheFirstMissionFromAFreshSave) {
  support::TempDir data;
  const Result r = RunGame("--headless --level 1 --autoplay --data-dir '" + data.path().string() + "'");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("Level1: won (Kill 1 Deer) in "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(", kills 1/1, headshots "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(", cash 100"), std::string::npos) << r.output;
  const auto stored = StoredValues(data.path() / "prefs.sqlite");
  EXPECT_EQ(stored.at("totalcash"), "100");
  EXPECT_EQ(stored.at("unlockedlevels"), "2");
  EXPECT_EQ(stored.at("nextlevel"), "2");
  EXPECT_EQ(stored.at("rateUsValue"), "1");
  EXPECT_EQ(stored.at("totalkills"), "1");
  EXPECT_EQ(stored.at("TotalKills"), "1");
}

}  // namespace
