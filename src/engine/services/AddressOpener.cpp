/*
 * Checks an address against a strict character and scheme filter, then hands it to the desktop's
 * opener program. OpenAddress runs Refusal first and stops with a log line if that returns a
 * reason; an accepted address is recorded, and the opener is spawned only when a runtime exists
 * and is not headless. The program name and the record of addresses live in one function-local
 * static that the setters and getters share.
 */
#include "services/AddressOpener.h"

#include <cstring>

#include "core/Log.h"
#include "core/Runtime.h"
#include "services/OpenerSpawn.h"

namespace engine {
namespace {
struct OpenerState {
  std::string program = "xdg-open";
  std::vector<std::string> opened;
};
OpenerState& State() {
  static OpenerState s;
  return s;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters RFC 3986 lets an address carry as they are; everything else must arrive
// percent-encoded. This also keeps out what the opener script (or anything it hands the address
// to) could mistake for syntax: spaces, quotes, backticks, pipes, angle brackets, backslashes.
bool AllowedInAddress(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the terminating NUL of its set, so a zero byte has to be excluded
  // explicitly.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Keeps a refused address on one log line: a newline becomes the four characters \x0A.
std::string Printable(std::string_view url) {
  std::string out;
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string AddressOpener::Refusal(std::string_view url) {
  if (url.empty()) return "the address is empty";
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c < 0x20 || c == 0x7f) return "it contains a control character";
    if (!AllowedInAddress(c))
      return std::string("it contains '") + static_cast<char>(c) +
             "', which an address must escape";
    // Both hex digits must lie inside the address: "%4" at the very end is refused, "%20" passes.
    if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
      return "it has a '%' that starts no escape";
  }
  const std::size_t colon = url.find(':');
  const std::string scheme = colon == std::string_view::npos ? "" : Lower(url.substr(0, colon));
  const std::string_view rest = colon == std::string_view::npos ? "" : url.substr(colon + 1);
  if (scheme == "mailto") return rest.empty() ? "the mail address is empty" : "";
  if (scheme == "http" || scheme == "https") {
    if (rest.substr(0, 2) != "//") return "it has no host";
    const std::string_view afterSlashes = rest.substr(2);
    // The host is everything up to the first '/', '?' or '#', or the whole remainder when none
    // occurs, so a port stays part of it.
    const std::string_view host = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
    if (host.empty() || host.front() == '-') return "it has no host";
    return "";
  }
  return "only http, https and mailto addresses are opened";
}

bool AddressOpener::OpenAddress(std::string_view url) {
  const std::string why = Refusal(url);
  if (!why.empty()) {
    Log::Write("open address: refused \"", Printable(url), "\": ", why);
    return false;
  }
  const std::string address(url);
  OpenerState& s = State();
  // Recorded before the spawn, so an address stays listed even when the opener then fails to
  // start.
  s.opened.push_back(address);
  if (!Runtime::HasCurrent() || Runtime::Current().headless) {
    Log::Write("open address: would open ", address);
    return true;
  }
  std::string error;
  if (!SpawnOpener(s.program, address, error)) {
    Log::Write("open address: cannot start ", s.program, " for ", address, ": ", error);
    return false;
  }
  Log::Write("open address: opened ", address);
  return true;
}

const std::vector<std::string>& AddressOpener::Opened() {
  return State().opened;
}
void AddressOpener::ClearOpened() {
  State().opened.clear();
}
void AddressOpener::SetProgram(std::string program) {
  State().program = std::move(program);
}

}  // namespace engine
