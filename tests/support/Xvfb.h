#pragma once
// Windowed runs in tests and benchmarks: an X server of our own on a display it picks itself,
// and child processes run with a time limit.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace support {

// The full path of a program found on PATH, or empty.
std::filesystem::path FindOnPath(const std::string& program);

class Xvfb {
 public:
  // Starts `Xvfb -displayfd` with one screen of this size; ok() tells whether it came up.
  explicit Xvfb(int width = 1280, int height = 720);
  ~Xvfb();  // stops the server this object started, and only that one
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
};

// Points this process's SDL at `server` (X11) with Mesa's software renderer: the windowed
// tests' set-up.
void UseServer(const Xvfb& server);

struct ProcessResult {
  int exitCode = -1;  // -1: killed or did not start
  bool timedOut = false;
  std::string output;  // stdout and stderr together
};

// Runs `args` (args[0] a path) with `env` entries ("NAME=value") set over the current
// environment ("NAME=" alone removes NAME), waiting at most `timeoutSeconds`.
ProcessResult RunProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         double timeoutSeconds);

}  // namespace support
