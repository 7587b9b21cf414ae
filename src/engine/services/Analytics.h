#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

// Design events by name ("User_Started_3"). Each one is kept in memory for the run and appended
// to analytics.jsonl in the data folder as one JSON object per line:
//   {"time":"2026-05-01T18:22:03.250Z","name":"User_Started_3"}
// Nothing leaves the machine; the file is there to be read by us, or shipped by a later build.
class Analytics : public System {
 public:
  struct Entry {
    std::string time;  // UTC, ISO-8601 with milliseconds
    std::string name;
  };

  explicit Analytics(std::filesystem::path dataDir);

  // Records an event of the running game's analytics service; an empty name is refused with a
  // log line. Without a service (a bare loop in a tool) the event is logged and dropped.
  static void DesignEvent(std::string_view name);
  static Analytics* Instance();

  const std::vector<Entry>& Events() const { return events_; }
  const std::filesystem::path& file() const { return file_; }

  // The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
  static std::string UtcNow();

 private:
  void Record(std::string_view name);

  std::filesystem::path file_;
  std::ofstream out_;
  bool failed_ = false;  // the file could not be written: say so once, keep going in memory
  std::vector<Entry> events_;
};

}  // namespace engine
