#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The values --frames and --seconds accept: a whole number of frames from 1 to kMaxFrames, a
// finite number of seconds above 0 up to kMaxSeconds (nan, inf, negative and huge values are
// refused). Anything else gives nothing.
inline constexpr std::int64_t kMaxFrames = 1'000'000'000'000;
inline constexpr double kMaxSeconds = 1e9;
std::optional<std::int64_t> ParseFrameLimit(const std::string& text);
std::optional<double> ParseSecondsLimit(const std::string& text);
// What the command line says when one is refused (without echoing the value).
std::string FrameLimitRule();
std::string SecondsLimitRule();

}  // namespace engine
