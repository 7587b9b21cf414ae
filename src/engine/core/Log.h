#pragma once
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

// Plain diagnostic lines, no levels: to stderr and, once a data folder is known, appended to
// tallgrass.log in it. Each run starts a new file and keeps the previous run's as
// tallgrass.log.1 (the log of a crash survives the next start); a file stops growing at a cap.
class Log {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
  // One line: control characters in it (a newline in a name read from a file) are written as
  // escapes, see OneLine.
  static void Line(std::string_view text);
  // `text` as one line for a message: control characters as \n, \t or \xNN, and at most
  // about `maxBytes` (cut at a character boundary, ending in "...").
  static std::string OneLine(std::string_view text, std::size_t maxBytes = std::string_view::npos);
  template <class... Parts>
  static void Write(const Parts&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    Line(s.str());
  }
  // Also write lines to this file. An existing file is first renamed to "<file>.1" (replacing
  // an older one). Past `maxBytes` one last line says so and the rest goes to stderr only. An
  // empty path stops file output.
  static void OpenFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kMaxFileBytes);
  // Renames `file` to "<file>.1", replacing an older one; false if there was nothing to rename
  // or it could not be renamed.
  static bool RotateFile(const std::filesystem::path& file);
  // Tests silence stderr; the file and the capture still get every line.
  static void SetQuiet(bool quiet);
  // Keeps the lines written from now on in memory for tests to read.
  static void StartCapture();
  static std::string StopCapture();
};

}  // namespace engine
