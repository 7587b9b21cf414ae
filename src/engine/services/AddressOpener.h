#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens web and mail addresses with the desktop's opener program, started with an argument
// vector (fork and exec, never a shell), so nothing in an address is ever interpreted.
class AddressOpener {
 public:
  // Opens `url` when it is an http, https or mailto address made only of characters an address
  // may carry (no controls, no spaces, no quotes, pipes, backticks or angle brackets); anything
  // else is refused with a log line. Headless runs log "would open <url>" instead. True when the
  // address was accepted and handed to the opener (or would have been).
  static bool OpenAddress(std::string_view url);

  // Empty when `url` may be opened, else why not.
  static std::string Refusal(std::string_view url);

  // Every address accepted in this process, oldest first (tests read it).
  static const std::vector<std::string>& Opened();
  static void ClearOpened();

  // The opener program ("xdg-open"); tests put a recorder in its place.
  static void SetProgram(std::string program);
};

}  // namespace engine
