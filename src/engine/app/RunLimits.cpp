#include "app/RunLimits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

std::optional<std::int64_t> ParseFrameLimit(const std::string& text) {
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, n);
  // Text must be used up to its end: "60fps" stops at the f and is refused, as are empty text and
  // overflow.
  if (ec != std::errc() || at != end || n < 1 || n > kMaxFrames) return std::nullopt;
  return n;
}

std::optional<double> ParseSecondsLimit(const std::string& text) {
  // A plain decimal number ("2", "0.5", "1e3"): strtod alone would also take leading blanks, a
  // sign, hexadecimal and "inf". (Not from_chars: the browser build's library has no floating
  // point one.)
  if (text.empty() || text.find_first_not_of("0123456789.eE-") != std::string::npos ||
      text.front() == '-')
    return std::nullopt;
  char* end = nullptr;
  const double s = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(s) || !(s > 0) || s > kMaxSeconds)
    return std::nullopt;
  return s;
}

std::string FrameLimitRule() {
  return "expected a whole number of frames from 1 to " + std::to_string(kMaxFrames);
}

std::string SecondsLimitRule() {
  // The limit is spelled out by hand here, so it must change together with kMaxSeconds.
  return "expected a number of seconds above 0, at most 1e9";
}

}  // namespace engine
