// Two games on one data folder, as two real processes: the second says so in one line and exits
// 1 while the first plays on and keeps its win; the lock goes with the process, also when it is
// killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/Harness.h"
#include "support/Xvfb.h"

namespace {

// Whether some process holds the data folder's lock now.
bool Locked(const std::filesystem::path& data) {
  const int fd = ::open((data / "tallgrass.lock").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

bool WaitForLock(const std::filesystem::path& data) {
  for (int i = 0; i < 300 && !Locked(data); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return Locked(data);
}

std::string StoredCash(const std::filesystem::path& data) {
  sqlite3* db = nullptr;
  std::string cash;
  if (sqlite3_open_v2((data / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'totalcash'", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
      cash = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return cash;
}

TEST(DataFolderLockTest, ASecondGameOnTheSameDataFolderIsRefusedAndTheFirstKeepsItsWin) {
  support::TempDir data;
  const std::vector<std::string> game{TALLGRASS_BINARY, "--headless", "--level", "1",
                                      "--autoplay", "--data-dir", data.path().string()};
  auto first = std::async(std::launch::async, [&] { return support::RunProcess(game, {}, 120); });
  ASSERT_TRUE(WaitForLock(data.path()));
  const support::ProcessResult second = support::RunProcess(game, {}, 60);
  const support::ProcessResult one = first.get();

  EXPECT_EQ(second.exitCode, 1) << second.output;
  EXPECT_EQ(second.output, "tallgrass: another game is running on the data folder " +
                               data.path().string() + " (one game per data folder)\n");
  ASSERT_EQ(one.exitCode, 0) << one.output;
  const auto won = one.output.find("Level1: won (Kill 1 Deer)");
  ASSERT_NE(won, std::string::npos) << one.output;
  const auto cash = one.output.find(", cash ", won);
  ASSERT_NE(cash, std::string::npos);
  EXPECT_EQ(StoredCash(data.path()), one.output.substr(cash + 7, one.output.find('\n', cash) - cash - 7));

  // Killed while it plays: the next game starts on the folder.
  const support::ProcessResult killed = support::RunProcess(
      {TALLGRASS_BINARY, "--headless", "--scene", "Showcase", "--data-dir", data.path().string()}, {}, 2);
  EXPECT_TRUE(killed.timedOut) << killed.output;
  const support::ProcessResult after = support::RunProcess(
      {TALLGRASS_BINARY, "--headless", "--scene", "Showcase", "--frames", "2", "--data-dir", data.path().string()},
      {}, 60);
  EXPECT_EQ(after.exitCode, 0) << after.output;
}

}  // namespace
