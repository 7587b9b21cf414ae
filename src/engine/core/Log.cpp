#include "engine/core/Log.h"

#include <fstream>
#include <iostream>

namespace engine {
namespace {
struct LogState {
  std::ofstream file;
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
  if (s.file.is_open()) {
    s.file << text << '\n';
    s.file.flush();
  }
  if (s.capturing) {
    s.captured.append(text);
    s.captured.push_back('\n');
  }
}

void Log::OpenFile(const std::filesystem::path& file) {
  LogState& s = State();
  if (s.file.is_open()) s.file.close();
  if (file.empty()) return;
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
