#pragma once
// The line a program writes once, when its first frame has been shown: the wall clock then, and
// how long after the process started that was. The game and the bare program of bench/ write the
// same line the same way, at the return of their first buffer swap; bench/figures.sh reads the
// wall clock against the moment it started the program. Header-only, so that the bare program
// stays a program of SDL2 and OpenGL alone.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {

// The start time in a line of /proc/PID/stat, in the kernel's clock ticks; -1 when the line
// has none. It is field 22; the command name (field 2) is in parentheses and may itself hold
// spaces and parentheses, so the count starts after the last closing one, at field 3.
inline long long StartTicks(const std::string& statLine) {
  const auto close = statLine.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream in(statLine.substr(close + 1));
  std::string skip;
  for (int field = 3; field < 22; ++field)
    if (!(in >> skip)) return -1;
  long long ticks = -1;
  if (!(in >> ticks) || ticks < 0) return -1;
  return ticks;
}

// Seconds since this process started by the kernel's record of it (/proc/self/stat, to the
// kernel's clock tick: 10 ms); negative where there is no such record (the browser).
inline double SecondsSinceProcessStart() {
  std::ifstream f("/proc/self/stat");
  std::string line;
  const long long ticks = std::getline(f, line) ? StartTicks(line) : -1;
  if (ticks < 0) return -1;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
         static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

inline std::string FirstFrameLine() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char text[160];
  const double since = SecondsSinceProcessStart();
  if (since >= 0)
    std::snprintf(text, sizeof text, "first frame shown at %lld.%06ld, %.2f s after the process started",
                  static_cast<long long>(now.tv_sec), now.tv_nsec / 1000, since);
  else
    std::snprintf(text, sizeof text, "first frame shown at %lld.%06ld",
                  static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
  return text;
}

}  // namespace engine
