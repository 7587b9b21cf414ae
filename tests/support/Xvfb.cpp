/*
 * Starts an X server without a screen for tests that open windows, and runs programs with a time
 * limit and captured output. The Xvfb constructor spawns the server and learns its display through
 * a pipe, UseServer puts that display into this process's environment, and RunProcess hands the
 * environment on to its child. Failures to start are reported in error_ or the result, not thrown.
 */
#include "support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace support {
namespace {

// The pointers borrow from the strings, which must stay alive and unchanged until the spawn. The
// closing null marks the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Applies changes to a copy of this process's environment. "A=b=c" sets A to "b=c", as only the
// first equals sign splits; "A=" and "A" both remove A.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    vars[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
  }
  for (const std::string& c : changes) {
    const auto eq = c.find('=');
    const std::string name = c.substr(0, eq),
                      value = eq == std::string::npos ? "" : c.substr(eq + 1);
    if (value.empty())
      vars.erase(name);
    else
      vars[name] = value;
  }
  std::vector<std::string> out;
  for (const auto& [k, v] : vars) out.push_back(k + "=" + v);
  return out;
}

// Waits for `pid` up to `seconds`; its exit status, or nothing when it is still running.
bool WaitFor(pid_t pid, double seconds, int& status) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    // WNOHANG gives 0 while the child runs. Once its pid comes back the child is reaped, and the
    // pid must not be signalled again.
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0) return false;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

// Changes this process itself, replacing values already set, so children started later inherit
// them.
void UseServer(const Xvfb& server) {
  ::setenv("DISPLAY", server.display().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

std::filesystem::path FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry traditionally means the current folder; it is skipped here.
    if (dir.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(dir) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

Xvfb::Xvfb(int width, int height) {
  const std::filesystem::path exe = FindOnPath("Xvfb");
  if (exe.empty()) {
    error_ = "Xvfb is not on PATH";
    return;
  }
  int fds[2];
  if (::pipe(fds) != 0) {
    error_ = "no pipe";
    return;
  }
  // The server picks a free display itself and writes its number to the pipe once it listens.
  std::vector<std::string> args = {
      exe.string(), "-displayfd", std::to_string(fds[1]),
      "-screen",    "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-nolisten",  "tcp",        "-noreset"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child keeps only the write end, under the same number that -displayfd names.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto argv = Pointers(args);
  const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's write end is closed next. If it stayed open, the read below would not see the
  // pipe end when the server dies.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    // Keeps the destructor from signalling a process that was not started.
    pid_ = -1;
    ::close(fds[0]);
    error_ = std::string("cannot start Xvfb: ") + std::strerror(rc);
    return;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    // Waits in steps of 100 ms, so the 20 s limit is noticed even if the server stays silent.
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[32];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
    // The number may arrive in pieces, "9" and then "9\n"; the newline shows that it is complete
    // and gives ":99".
    if (number.find('\n') != std::string::npos) break;
  }
  ::close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    // pid_ is kept, so the destructor still stops a server that started but reported nothing.
    error_ = "Xvfb did not report a display";
    return;
  }
  display_ = ":" + number;
}

Xvfb::~Xvfb() {
  // kill with 0 or -1 would reach a whole group of processes instead of one.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // The server has five seconds to end by itself; after that it is killed and reaped, so no zombie
  // remains.
  if (!WaitFor(pid_, 5, status)) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
}

// The first argument must be present and be a path, because posix_spawn does not search PATH.
ProcessResult RunProcess(const std::vector<std::string>& argsIn,
                         const std::vector<std::string>& env, double timeoutSeconds) {
  ProcessResult result;
  std::vector<std::string> args = argsIn;
  std::vector<std::string> vars = Environment(env);
  // mkstemp writes the name into this array. A file, unlike a pipe, cannot fill up and block the
  // child while the parent only waits.
  char pattern[] = "/tmp/tallgrass-run-XXXXXX";
  const int out = ::mkstemp(pattern);
  if (out < 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both streams share one file offset, so their output lands in the order written.
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, out, 2);
  auto argv = Pointers(args);
  auto envp = Pointers(vars);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out);
  if (rc == 0) {
    int status = 0;
    if (WaitFor(pid, timeoutSeconds, status)) {
      // A child ended by a signal has no exit status and reports -1.
      result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
      result.timedOut = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
  } else {
    result.output = std::string("cannot start ") + args[0] + ": " + std::strerror(rc) + "\n";
  }
  // Opened only after the child has ended, so this also returns what a timed-out program wrote
  // before it was killed.
  std::ifstream in(pattern);
  std::stringstream ss;
  ss << in.rdbuf();
  result.output += ss.str();
  ::unlink(pattern);
  return result;
}

}  // namespace support
