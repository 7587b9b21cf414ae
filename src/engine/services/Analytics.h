#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Runtime.h"

namespace engine {

// Design events by name ("User_Started_3"). Each one is kept in memory for the run and appended
// to analytics.jsonl in the data folder as one JSON object per line:
//   {"time":"2026-05-01T18:22:03.250Z","name":"User_Started_3"}
// Nothing leaves the machine; the file is there to be read by us, or shipped by a later build.
// The file is rotated: past kMaxFileBytes it becomes analytics.jsonl.1 (replacing an older one)
// and a new file starts, so years of play keep at most twice that on disk.
class Analytics : public System {
 public:
  struct Entry {
    std::string time;  // UTC, ISO-8601 with milliseconds
    std::string name;
  };

  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  explicit Analytics(std::filesystem::path dataDir, std::uintmax_t maxFileBytes = kMaxFileBytes);

  // Records an event of the running game's analytics service; an empty name is refused with a
  // log line. Without a service (a bare loop in a tool) the event is logged and dropped.
  static void DesignEvent(std::string_view name);
  static Analytics* Instance();

  const std::vector<Entry>& Events() const { return events_; }
  const std::filesystem::path& file() const { return file_; }

  // The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
  static std::string UtcNow();

  // Records an event in this service (DesignEvent finds the running game's).
  void Record(std::string_view name);

 private:
  // Opens the file for appending, rotating it first when it is full.
  void Open(std::uintmax_t nextLine);

  std::filesystem::path file_;
  std::ofstream out_;
  std::uintmax_t maxBytes_;
  std::uintmax_t bytes_ = 0;  // size of the open file
  bool failed_ = false;  // the file could not be written: say so once, keep going in memory
  std::vector<Entry> events_;
};

}  // namespace engine
