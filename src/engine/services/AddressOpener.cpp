#include "services/AddressOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Log.h"
#include "core/Runtime.h"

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
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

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

// Starts the opener detached: a middle child forks the opener and exits at once, so the opener
// is adopted by init and never becomes our zombie. A close-on-exec pipe tells us whether the
// exec itself worked (it closes silently on success, carries errno on failure).
bool Spawn(const std::string& program, const std::string& url, std::string& error) {
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                          nullptr};
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  const pid_t middle = fork();
  if (middle < 0) {
    error = std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (middle == 0) {
    const pid_t opener = fork();
    if (opener == 0) {
      setsid();
      const int devnull = open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      execvp(argv[0], argv.data());
      const int e = errno;
      (void)!write(fds[1], &e, sizeof e);
      _exit(127);
    }
    if (opener < 0) {
      const int e = errno;
      (void)!write(fds[1], &e, sizeof e);
    }
    _exit(0);
  }
  close(fds[1]);
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int childErrno = 0;
  ssize_t n;
  do {
    n = read(fds[0], &childErrno, sizeof childErrno);
  } while (n < 0 && errno == EINTR);
  close(fds[0]);
  if (n == static_cast<ssize_t>(sizeof childErrno)) {
    error = std::strerror(childErrno);
    return false;
  }
  return true;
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
  s.opened.push_back(address);
  if (!Runtime::HasCurrent() || Runtime::Current().headless) {
    Log::Write("open address: would open ", address);
    return true;
  }
  std::string error;
  if (!Spawn(s.program, address, error)) {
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
