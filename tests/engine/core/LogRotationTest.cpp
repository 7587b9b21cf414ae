/*
 * Checks that the log and the analytics file stay bounded, using real files in a temporary
 * directory. The log tests drive the static engine::Log, detach it from the file and read the
 * result back. The analytics test fills a small file until it has been rotated, then reads both
 * generations in order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "support/Harness.h"

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts the process-wide log settings back even when a failed assertion leaves the test early.
// Tests declare it after the TempDir, so it is destroyed first and the log lets go of its file
// before the directory goes.
struct Quiet {
  Quiet() { engine::Log::SetQuiet(true); }
  ~Quiet() {
    engine::Log::OpenFile({});
    engine::Log::SetQuiet(false);
  }
};

TEST(LogRotation, EachRunKeepsThePreviousRunsLog) {
  support::TempDir dir;
  Quiet quiet;
  const fs::path log = dir.path() / "tallgrass.log";
  // Three runs are needed to show that only one older log is kept: the third opening replaces
  // "first run" in the ".1" file with "second run".
  for (const char* run : {"first run", "second run", "third run"}) {
    engine::Log::OpenFile(log);
    engine::Log::Line(run);
  }
  engine::Log::OpenFile({});
  EXPECT_EQ(Read(log), "third run\n");
  EXPECT_EQ(Read(dir.path() / "tallgrass.log.1"), "second run\n");
  EXPECT_FALSE(fs::exists(dir.path() / "tallgrass.log.2"));
}

TEST(LogRotation, TheLogStopsAtItsCapWithOneLineSayingSo) {
  support::TempDir dir;
  Quiet quiet;
  const fs::path log = dir.path() / "tallgrass.log";
  // Ten lines of 100 bytes fill the cap of 1000 exactly, so the eleventh is the first to be left
  // out. The closing notice is written beyond the cap.
  engine::Log::OpenFile(log, 1000);
  engine::Log::StartCapture();
  const std::string line(99, 'x');  // 100 bytes with the newline
  for (int i = 0; i < 50; ++i) engine::Log::Line(line);
  const std::string captured = engine::Log::StopCapture();
  engine::Log::OpenFile({});
  EXPECT_EQ(captured.size(), 50u * 100u) << "the capture (and stderr) still get every line";
  const std::string text = Read(log);
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += line + "\n";
  EXPECT_EQ(text.substr(0, 1000), ten);
  EXPECT_EQ(text.substr(1000),
            "log: tallgrass.log is full (1000 bytes); the rest of this run goes to stderr only\n");
}

TEST(AnalyticsRotation, TheFileIsRotatedPastItsCap) {
  support::TempDir dir;
  const fs::path file = dir.path() / "analytics.jsonl";
  const fs::path old = dir.path() / "analytics.jsonl.1";
  // An earlier run left a full file: it is rotated before the first new line is written.
  std::ofstream(file) << std::string(480, ' ') << "{\"name\":\"old\",\"time\":\"t\"}\n";
  // The old file holds 480 spaces, 25 characters of JSON and a newline, 506 bytes in all. Only 6
  // bytes remain below the cap of 512, too few for another event.
  engine::Analytics analytics(dir.path(), 512);
  analytics.Record("Event_0");
  ASSERT_TRUE(fs::exists(old));
  EXPECT_NE(Read(old).find("\"old\""), std::string::npos);
  for (int i = 1; i < 40; ++i) analytics.Record("Event_" + std::to_string(i));
  EXPECT_EQ(analytics.Events().size(), 40u) << "the run keeps every event in memory";
  EXPECT_LE(fs::file_size(file), 512u);
  EXPECT_LE(fs::file_size(old), 512u);
  // The two files hold the latest events, whole lines of JSON, newest last.
  std::string last;
  // The older file is read first, so the last line parsed is the newest event. A line cut off by
  // rotation would make parse() throw and fail the test.
  for (const fs::path& f : {old, file}) {
    std::ifstream in(f);
    for (std::string line; std::getline(in, line);) last = nlohmann::json::parse(line)["name"];
  }
  EXPECT_EQ(last, "Event_39");
}

}  // namespace
