/*
 * Writes diagnostic lines to stderr, to a size-capped file and to a capture buffer, all steered by
 * one shared LogState. Messages pass through Line, which escapes control characters with OneLine
 * first; OpenFile rotates the old file and resets the counters that Line checks.
 */
#include "core/Log.h"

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
  // Built on first use, so logging works even from another file's static initialisers.
  static LogState s;
  return s;
}
}  // namespace

std::string Log::OneLine(std::string_view text, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (out.size() >= maxBytes) {
      // Three bytes are kept for the dots: a limit of 10 cuts at 7. Bytes of the form 10xxxxxx
      // continue a UTF-8 character, so the cut moves back to that character's first byte and drops
      // it whole.
      std::size_t cut = maxBytes > 3 ? maxBytes - 3 : 0;
      while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
      out.resize(cut);
      out += "...";
      return out;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Log::Line(std::string_view raw) {
  LogState& s = State();
  std::string clean;
  std::string_view text = raw;
  for (char c : raw)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      clean = OneLine(raw);
      text = clean;
      break;
    }
  if (!s.quiet) std::cerr << text << '\n';
  if (s.file.is_open() && !s.capped) {
    // The 1 is the newline. With a limit of 100 and 90 written, a 9-byte line still fits, and a
    // 10-byte one ends file output until the next OpenFile.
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
  // The file isn't open here, so this Line call can reach only stderr and the capture.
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
