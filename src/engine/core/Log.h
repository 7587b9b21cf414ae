#pragma once
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

// Plain diagnostic lines, no levels: to stderr and, once a data folder is known, appended to
// tallgrass.log in it.
class Log {
 public:
  static void Line(std::string_view text);
  template <class... Parts>
  static void Write(const Parts&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    Line(s.str());
  }
  // Also write lines to this file (truncated at open). An empty path stops file output.
  static void OpenFile(const std::filesystem::path& file);
  // Tests silence stderr; the file and the capture still get every line.
  static void SetQuiet(bool quiet);
  // Keeps the lines written from now on in memory for tests to read.
  static void StartCapture();
  static std::string StopCapture();
};

}  // namespace engine
