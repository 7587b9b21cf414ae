#include "app/RunLimits.h"

#include <charconv>
#include <cmath>

namespace engine {

std::optional<std::int64_t> ParseFrameLimit(const std::string& text) {
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || at != end || n < 1 || n > kMaxFrames) return std::nullopt;
  return n;
}

std::optional<double> ParseSecondsLimit(const std::string& text) {
  double s = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, s);
  if (ec != std::errc() || at != end || !std::isfinite(s) || !(s > 0) || s > kMaxSeconds)
    return std::nullopt;
  return s;
}

std::string FrameLimitRule() {
  return "expected a whole number of frames from 1 to " + std::to_string(kMaxFrames);
}

std::string SecondsLimitRule() {
  return "expected a number of seconds above 0, at most 1e9";
}

}  // namespace engine
