// Kills the game (SIGKILL) at random moments of won missions and checks the save after each
// kill, as the next session would find it: the store is intact and of its shape, nothing was
// moved aside, cash, unlocks and kills never go down, and every win the game reported (the
// automatic player prints the result after the win's save) is kept.
//
// TALLGRASS_CRASH_RUNS sets the number of killed runs (default 30), TALLGRASS_CRASH_SEED the
// random seed (printed, so that a failure can be repeated).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/Harness.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct GameRun {
  std::string output;
  bool killed = false;
  int exitCode = -1;
  int signal = 0;       // the signal that ended it, when one did
  std::string errors;   // what it wrote to stderr
  double seconds = 0;
};

// Runs the game on `data`; kills it after `killAfter` seconds unless it ended before.
GameRun RunGame(const std::filesystem::path& data, double killAfter) {
  GameRun r;
  int out[2];
  if (::pipe(out) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const std::filesystem::path errFile = data / "stderr.txt";
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {TALLGRASS_BINARY, "--headless", "--level",    "1",
                                   "--autoplay",     "--data-dir", data.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const auto start = Clock::now();
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    r.errors = std::string("cannot start the game: ") + std::strerror(rc);
    return r;
  }
  const auto deadline = start + std::chrono::duration<double>(killAfter);
  bool open = true;
  while (open) {
    const auto now = Clock::now();
    if (now >= deadline && !r.killed) {
      ::kill(pid, SIGKILL);
      r.killed = true;
    }
    const int wait =
        r.killed
            ? 1000
            : static_cast<int>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) +
                  1;
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, wait) > 0) {
      char buf[4096];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0)
        open = false;
      else
        r.output.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
    r.killed = true;
  } else {
    r.killed = false;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  std::ifstream err(errFile);
  r.errors.assign(std::istreambuf_iterator<char>(err), {});
  std::filesystem::remove(errFile);
  return r;
}

struct Save {
  std::string problem;  // empty: intact
  std::map<std::string, long long> ints;
};

// Opens the store as the next session would (a hot journal is rolled back) and reads it.
Save Inspect(const std::filesystem::path& data) {
  Save s;
  for (const auto& e : std::filesystem::directory_iterator(data))
    if (e.path().filename().string().find(".broken-") != std::string::npos)
      s.problem = "a store was moved aside: " + e.path().string();
  const auto file = data / "prefs.sqlite";
  if (!std::filesystem::exists(file)) return s;  // killed before the first save
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    s.problem = "cannot open the store";
    sqlite3_close(db);
    return s;
  }
  auto one = [&](const char* sql) {
    std::string v;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        v += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + ";";
    sqlite3_finalize(st);
    return v;
  };
  if (const std::string check = one("PRAGMA integrity_check"); check != "ok;")
    s.problem = "integrity check: " + check;
  else if (const std::string schema = one("SELECT sql FROM sqlite_master WHERE type = 'table'");
           schema != "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);" && !schema.empty())
    s.problem = "schema: " + schema;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE typeof(value) = 'integer'", -1, &st,
                     nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    s.ints[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return s;
}

long long Get(const Save& s, const char* key) {
  const auto it = s.ints.find(key);
  return it == s.ints.end() ? 0 : it->second;
}

TEST(CrashSafetyTest, RandomKillsDuringWonMissionsNeverLoseAWinOrTheStore) {
  const char* runsText = std::getenv("TALLGRASS_CRASH_RUNS");
  const int runs = runsText ? std::atoi(runsText) : 30;
  const char* seedText = std::getenv("TALLGRASS_CRASH_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                 : std::random_device{}();
  std::mt19937 rng(seed);
  support::TempDir data;
  // Two whole runs first: the second (on a save, as every later one) tells how long a won
  // mission takes here.
  GameRun whole;
  for (int i = 0; i < 2; ++i) {
    whole = RunGame(data.path(), 600);
    ASSERT_FALSE(whole.killed);
    ASSERT_EQ(whole.exitCode, 0) << whole.output << whole.errors;
    ASSERT_NE(whole.output.find("Level1: won"), std::string::npos) << whole.output;
  }
  Save before = Inspect(data.path());
  ASSERT_EQ(before.problem, "");
  ASSERT_EQ(Get(before, "totalcash"), 200);
  // Every other kill falls in the last part of the run, where the kill, the win and the exit
  // save; the others anywhere, a little past the end too.
  std::uniform_real_distribution<double> anywhere(0.0, whole.seconds * 1.1);
  std::uniform_real_distribution<double> late(whole.seconds * 0.6, whole.seconds * 1.0);
  int killed = 0, wins = 0, killedAfterAWin = 0;
  for (int i = 0; i < runs; ++i) {
    const double killAfter = i % 2 ? late(rng) : anywhere(rng);
    const GameRun r = RunGame(data.path(), killAfter);
    const Save after = Inspect(data.path());
    const std::string where = "run " + std::to_string(i) + " (seed " + std::to_string(seed) +
                              ", killed after " + std::to_string(killAfter) + " s)";
    ASSERT_EQ(after.problem, "") << where;
    const bool won = r.output.find("Level1: won") != std::string::npos;
    if (!r.killed) {
      ASSERT_EQ(r.exitCode, 0) << where << ", signal " << r.signal << "\n"
                               << r.output << "\n" << r.errors;
      ASSERT_TRUE(won) << where << "\n" << r.output;
    }
    killed += r.killed;
    wins += won;
    killedAfterAWin += r.killed && won;
    const long long cash = Get(after, "totalcash"), cashBefore = Get(before, "totalcash");
    if (won)
      EXPECT_EQ(cash, cashBefore + 100) << where;  // the win reported is on disk
    else
      EXPECT_TRUE(cash == cashBefore || cash == cashBefore + 100) << where << ": " << cash;
    // ("rateUsValue" is not among them: the level selection sets it back when it asks.)
    for (const char* key : {"unlockedlevels", "totalkills", "TotalKills"})
      EXPECT_GE(Get(after, key), Get(before, key)) << where << ": " << key;
    EXPECT_GE(Get(after, "unlockedlevels"), 2) << where;
    before = after;
    if (HasFatalFailure() || HasNonfatalFailure()) break;
  }
  std::printf("crash safety: %d runs (%d killed, %d won, %d killed after the win), seed %u\n", runs,
              killed, wins, killedAfterAWin, seed);
  // The next session starts from the save as it is and wins again.
  const long long cash = Get(before, "totalcash");
  const GameRun last = RunGame(data.path(), 600);
  EXPECT_EQ(last.exitCode, 0) << last.output;
  EXPECT_EQ(Get(Inspect(data.path()), "totalcash"), cash + 100);
}

}  // namespace
