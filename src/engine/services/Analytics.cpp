#include "engine/services/Analytics.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

Analytics::Analytics(std::filesystem::path dataDir)
    : file_(std::move(dataDir) / "analytics.jsonl") {}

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
  if (!failed_) {
    if (!out_.is_open()) out_.open(file_, std::ios::out | std::ios::app);
    // dump() escapes the name, so a quote or newline in it cannot break the line format.
    const nlohmann::json line{{"time", e.time}, {"name", e.name}};
    if (out_)
      out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
           << std::flush;
    if (!out_) {
      failed_ = true;
      Log::Write("analytics: cannot write ", file_.string(), "; events are kept in memory only");
    }
  }
  events_.push_back(std::move(e));
}

}  // namespace engine
