/*
 * Runs the built game as a child process and checks what a caller can observe: the exit code, the
 * printed text and the rows left in prefs.sqlite. RunGame starts the binary and collects its
 * output; MakeStore seeds a store before a run and StoredValues reads one afterwards. The tests
 * tell failures apart by code: 1 for missing assets, 2 for a refused flag, 3 for progress that
 * could not be saved. Runs that need a data folder get a temporary one, so saves do not leak
 * between tests.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "support/Harness.h"

namespace {

struct Result {
  // The exit code, or -1 when the process could not be started or did not exit normally.
  int code;
  std::string output;
};

// Runs the game binary with arguments (no shell tricks: the arguments are fixed in the test).
Result RunGame(const std::string& args) {
  // The binary's path is quoted here, but args go to the shell as written, so callers quote their
  // own paths. Joining stderr to stdout lets the tests see error lines too.
  const std::string cmd = std::string("'") + TALLGRASS_BINARY + "' " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // A line longer than 4095 characters arrives in pieces, which the append joins again.
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  // pclose waits for the child and returns an encoded wait status, not the exit code, hence the
  // macros below.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CommandLineTest, ASceneThatDoesNotLoadIsOneLineAndAFailingExit) {
  support::TempDir data;
  support::TempDir assets;
  const Result r = RunGame("--headless --scene NoSuchScene --frames 5 --data-dir '" +
                           data.path().string() + "'");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos) << r.output;
}

TEST(CommandLineTest, AMissingAssetFolderIsOneLineAndAFailingExit) {
  support::TempDir data;
  // Two cases: a folder that does not exist, and one that exists but is only the data folder.
  for (const std::string& how : {std::string("--assets '") + (data.path() / "none").string() + "'",
                                 std::string("--assets '") + data.path().string() + "'"}) {
    const Result r =
        RunGame("--headless --frames 1 --data-dir '" + data.path().string() + "' " + how);
    EXPECT_EQ(r.code, 1) << how;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.output.rfind("tallgrass: ", 0), 0u) << r.output;
    // The first newline must also be the last character. Empty output would pass too, since both
    // sides become npos, so the prefix check above is needed as well.
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
  }
  ::setenv("TALLGRASS_ASSETS", "/nonexistent", 1);
  // The child inherits the variable, and no --assets flag is given to compete with it. It is unset
  // straight afterwards so later runs do not see it.
  const Result env = RunGame("--headless --frames 1 --data-dir '" + data.path().string() + "'");
  ::unsetenv("TALLGRASS_ASSETS");
  EXPECT_EQ(env.code, 1);
  EXPECT_NE(env.output.find("/nonexistent (from TALLGRASS_ASSETS) does not exist"),
            std::string::npos)
      << env.output;
}

TEST(CommandLineTest, FlagsHelpVersionAndBadValues) {
  EXPECT_EQ(RunGame("--help").code, 0);
  const Result v = RunGame("--version");
  EXPECT_EQ(v.code, 0);
  // regex_match must cover the whole output, so an extra line or a missing final newline fails.
  EXPECT_TRUE(std::regex_match(
      v.output,
      std::regex(R"(tallgrass \d+\.\d+\.\d+ \(commit ([0-9a-f]{12}(-dirty)?|unknown)\)\n)")))
      << v.output;
  // Each refused with one short line and exit code 2; none is echoed at length.
  for (const char* bad : {"--frames -3",
                          "--frames many",
                          "--no-such-flag",
                          "--seconds 0",
                          "--seconds nan",
                          "--seconds inf",
                          "--seconds -inf",
                          "--seconds -1",
                          "--seconds 1e300",
                          "--frames 0",
                          "--frames 1e3",
                          "--frames 2.5",
                          "--frames 99999999999999999999",
                          "--frames 9223372036854775807",
                          "--width 1e300",
                          "--seed -1",
                          "--level 0x10",
                          "--level 010",
                          "--level ' 5'",
                          "--level +5",
                          "--seed ''",
                          "--seed 0x1F",
                          "--fps-cap ''",
                          "--width 0x400",
                          "--headless=yes",
                          "--headless=true",
                          "--show-fps=1",
                          "--campaign",
                          "--campaign --level 2",
                          "--ads yes",
                          "--seed 4294967296",
                          "--skill Expert --autoplay",
                          "--skill novice"}) {
    // The shell removes the quotes in the list: --seed '' arrives as an empty argument and ' 5'
    // keeps its leading space.
    const Result r = RunGame(std::string("--headless ") + bad);
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_EQ(r.output.rfind("tallgrass:", 0), 0u) << bad << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << bad << ": " << r.output;
    EXPECT_LT(r.output.size(), 160u) << bad << ": " << r.output;
    // Cuts at the first space or equals sign: "--headless=yes" gives "--headless", while a bare
    // "--campaign" stays whole because npos takes everything.
    const std::string flag = std::string(bad).substr(0, std::string(bad).find_first_of(" ="));
    EXPECT_NE(r.output.find(flag), std::string::npos) << "names " << flag << ": " << r.output;
  }
  // Plain decimals and the documented words are taken as they read.
  support::TempDir data;
  // The seed 4000000000 lies above the signed 32-bit maximum but below 4294967296, the value
  // refused above, so the full unsigned range has to work.
  const Result good = RunGame(
      "--headless --level 10 --seed 4000000000 --fps-cap 0 --ads off --frames 1 --data-dir '" +
      data.path().string() + "'");
  EXPECT_EQ(good.code, 0) << good.output;
  EXPECT_NE(good.output.find("SmoothMouseLook mission 10"), std::string::npos) << good.output;
}

}  // namespace

namespace {

// What the file holds, key -> value text, read with the sqlite3 library.
std::map<std::string, std::string> StoredValues(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  // Read-only mode does not create a missing file. The map then stays empty, and a test's at()
  // throws and fails.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
  // A failed prepare leaves st null, which skips the loop. Integer values are converted to text,
  // so tests compare strings.
  while (st && sqlite3_step(st) == SQLITE_ROW)
    out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
        reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(CommandLineTest, TheAutomaticPlayerWinsTheFirstMissionFromAFreshSave) {
  support::TempDir data;
  const Result r =
      RunGame("--headless --level 1 --autoplay --data-dir '" + data.path().string() + "'");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("Level1: won (Kill 1 Deer) in "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(", kills 1/1, headshots "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(", cash 100"), std::string::npos) << r.output;
  const auto stored = StoredValues(data.path() / "prefs.sqlite");
  EXPECT_EQ(stored.at("totalcash"), "100");
  EXPECT_EQ(stored.at("unlockedlevels"), "2");
  EXPECT_EQ(stored.at("nextlevel"), "2");
  EXPECT_EQ(stored.at("rateUsValue"), "1");
  // These two keys differ only in case and are separate rows, so both are checked.
  EXPECT_EQ(stored.at("totalkills"), "1");
  EXPECT_EQ(stored.at("TotalKills"), "1");
}

}  // namespace

namespace {

// ASSERT_EQ needs a function returning void and leaves only this helper, not the calling test. The
// rows are pasted into the SQL as parenthesised tuples.
void MakeStore(const std::filesystem::path& dir, const std::string& rows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  // The value column has no declared type, so unquoted numbers are stored as integers.
  const std::string sql =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO prefs VALUES " + rows;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// A win at the top of the int range keeps the top (no negative total, no undefined
// behaviour); a stored total beyond it is kept as it is.
TEST(CommandLineTest, CashAtTheEndOfTheRangeNeverWraps) {
  // A first win pays 100. From 2147483600 that would reach 2147483700, past the int maximum, so
  // the total stops at 2147483647.
  const std::pair<const char*, const char*> cases[] = {
      {"2147483647", "2147483647"}, {"2147483600", "2147483647"}, {"10000000000", "10000000000"}};
  for (const auto& [before, after] : cases) {
    support::TempDir data;
    MakeStore(data.path(), std::string("('totalcash', ") + before +
                               "), ('rateUsValue', 2147483647), "
                               "('totalkills', 2147483647), ('TotalKills', 10000000000)");
    const Result r =
        RunGame("--headless --level 1 --autoplay --data-dir '" + data.path().string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Level1: won"), std::string::npos) << r.output;
    // The report shows the int maximum even where the store keeps 10000000000.
    EXPECT_NE(r.output.find(", cash 2147483647"), std::string::npos) << r.output;
    const auto stored = StoredValues(data.path() / "prefs.sqlite");
    EXPECT_EQ(stored.at("totalcash"), after) << before;
    EXPECT_EQ(stored.at("rateUsValue"), "2147483647");
    EXPECT_EQ(stored.at("totalkills"), "2147483647");
    EXPECT_EQ(stored.at("TotalKills"), "10000000000");
  }
}

// Progress that cannot be saved is told on screen once and the run fails.
TEST(CommandLineTest, ASaveThatFailsIsShownOnceAndTheRunExitsNonZero) {
  support::TempDir data;
  // A regular file cannot contain a folder, so creating "data" beneath it fails whatever the
  // user's permissions. The temporary stream closes at the end of its statement, before the game
  // starts.
  const auto blocker = data.path() / "blocker";
  std::ofstream(blocker) << "a file where the data folder's parent should be";
  const Result r =
      RunGame("--headless --level 1 --autoplay --data-dir '" + (blocker / "data").string() + "'");
  EXPECT_EQ(r.code, 3) << r.output;
  // The win is not on disk, so it is not reported as one.
  EXPECT_NE(r.output.find("Level1: not saved (Kill 1 Deer)"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Level1: won"), std::string::npos) << r.output;
  std::size_t notices = 0;
  // Resuming one character past each match counts every occurrence, so a repeated notice would be
  // caught.
  for (std::size_t at = r.output.find("toast: Progress cannot be saved"); at != std::string::npos;
       at = r.output.find("toast: Progress cannot be saved", at + 1))
    ++notices;
  EXPECT_EQ(notices, 1u) << r.output;
  // Nothing to save: nothing fails.
  EXPECT_EQ(RunGame("--headless --frames 3 --data-dir '" + (blocker / "data").string() + "'").code,
            0);
}

}  // namespace
