#pragma once
// The one way the engine reads a JSON text (scene and prefab files, input.json, ads.json).
// Whatever the library objects to (bad syntax, a number beyond a double's range such as 1e400,
// nesting deeper than kMaxJsonDepth, a text that is not UTF-8) comes back as one LoadError
// line starting with `label`; nothing else escapes.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/TypeRegistry.h"

namespace engine {

// Arrays and objects inside one another; the shipped files need about 25.
inline constexpr int kMaxJsonDepth = 200;

struct JsonOptions {
  bool comments = false;  // allow // and /* */ comments
};

nlohmann::json ParseJson(std::string_view text, const std::string& label, JsonOptions options = {});
// The whole file; a file that cannot be read is a LoadError "<label>: cannot be read".
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& label,
                            JsonOptions options = {});

// A JSON number as a value of type N, only when it is one exactly in range (integers) or a
// finite number within N's range (floating point); otherwise false.
template <class N>
bool JsonNumberAs(const nlohmann::json& v, N& out) {
  using L = std::numeric_limits<N>;
  if constexpr (std::is_integral_v<N>) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(L::max())) return false;
      out = static_cast<N>(u);
      return true;
    }
    if (v.is_number_integer()) {
      const auto i = v.get<std::int64_t>();
      if constexpr (std::is_signed_v<N>) {
        if (i < static_cast<std::int64_t>(L::min()) || i > static_cast<std::int64_t>(L::max()))
          return false;
      } else {
        if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(L::max()))
          return false;
      }
      out = static_cast<N>(i);
      return true;
    }
    return false;
  } else {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d > static_cast<double>(L::max()) ||
        d < -static_cast<double>(L::max()))
      return false;
    out = static_cast<N>(d);
    return true;
  }
}

}  // namespace engine
