#include "engine/core/Log.h"

#include <fstream>
#include <iostream>

namespace engine {
namespace {
struct LogState {
  std::ofstream file;
  std::filesystem::path path;
  std::uintmax_t written = 0, limit = 0;
  bool capped = false;
  bool quiet = false;
  bool capturing = false;
  std::string captured;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

void Log::Line(std::string_view text) {
  LogState& s = State();
  if (!s.quiet) std::cerr << text << '\n';
  if (s.file.is_open() && !s.capped) {
    if (s.written + text.size() + 1 > s.limit) {
      s.capped = true;
      s.file << "log: " << s.path.filename().string() << " is full (" << s.limit
             << " bytes); the rest of this run goes to stderr only\n";
    } else {
      s.file << text << '\n';
      s.written += text.size() + 1;
    }
    s.file.flush();
  }
  if (s.capturing) {
    s.captured.append(text);
    s.captured.push_back('\n');
  }
}

bool Log::RotateFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::filesystem::rename(file, std::filesystem::path(file.string() + ".1"), ec);
  return !ec;
}

void Log::OpenFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  LogState& s = State();
  if (s.file.is_open()) s.file.close();
  s.path = file;
  s.written = 0;
  s.limit = maxBytes;
  s.capped = false;
  if (file.empty()) return;
  RotateFile(file);
  s.file.open(file, std::ios::out | std::ios::trunc);
  if (!s.file) Line("log: cannot write " + file.string() + "; logging to stderr only");
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

void Log::StartCapture() {
  State().capturing = true;
  State().captured.clear();
}

std::string Log::StopCapture() {
  LogState& s = State();
  s.capturing = false;
  return std::move(s.captured);
}

}  // namespace engine
