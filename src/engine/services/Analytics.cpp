/*
 * Keeps design events in memory and appends each to a size-limited JSON-lines file. DesignEvent
 * finds the running service and passes the name to Record, which stamps the time, has Open make
 * room for the line, writes it and then stores the entry in memory. The first file failure ends
 * writing for the rest of the run, but events are still collected.
 */
#include "services/Analytics.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace engine {

Analytics::Analytics(std::filesystem::path dataDir, std::uintmax_t maxFileBytes)
    : file_(std::move(dataDir) / "analytics.jsonl"), maxBytes_(maxFileBytes) {}

void Analytics::Open(std::uintmax_t nextLine) {
  if (out_.is_open() && bytes_ + nextLine <= maxBytes_) return;
  // The size is read afresh after closing. An empty file is never rotated, so a single line longer
  // than the limit is still written; if rotation fails, appending continues past the limit.
  out_.close();
  std::error_code ec;
  bytes_ = std::filesystem::is_regular_file(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
  if (ec) bytes_ = 0;
  if (bytes_ > 0 && bytes_ + nextLine > maxBytes_ && Log::RotateFile(file_)) bytes_ = 0;
  out_.open(file_, std::ios::out | std::ios::app);
}

Analytics* Analytics::Instance() {
  return Runtime::HasCurrent() ? Runtime::Current().Get<Analytics>() : nullptr;
}

void Analytics::DesignEvent(std::string_view name) {
  if (Analytics* a = Instance()) {
    a->Record(name);
    return;
  }
  Log::Write("analytics: no analytics service; dropped \"", name, "\"");
}

std::string Analytics::UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
  return text;
}

void Analytics::Record(std::string_view name) {
  if (name.empty()) {
    Log::Line("analytics: refused a design event without a name");
    return;
  }
  Entry e{UtcNow(), std::string(name)};
  // Invalid UTF-8 in a name is replaced, where the default error handler would throw.
  if (!failed_) {
    // dump() escapes the name, so a quote or newline in it cannot break the line format.
    const std::string line = nlohmann::json{{"time", e.time}, {"name", e.name}}.dump(
                                 -1, ' ', false, nlohmann::json::error_handler_t::replace) +
                             '\n';
    Open(line.size());
    if (out_) {
      out_ << line << std::flush;
      bytes_ += line.size();
    }
    // Catches a failed open as well as a failed write or flush.
    if (!out_) {
      failed_ = true;
      Log::Write("analytics: cannot write ", file_.string(), "; events are kept in memory only");
    }
  }
  events_.push_back(std::move(e));
}

}  // namespace engine
