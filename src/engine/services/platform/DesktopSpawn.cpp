#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "services/OpenerSpawn.h"

namespace engine {

// Starts the opener detached: a middle child forks the opener and exits at once, so the opener
// is adopted by init and never becomes our zombie. A close-on-exec pipe tells us whether the
// exec itself worked (it closes silently on success, carries errno on failure).
bool SpawnOpener(const std::string& program, const std::string& url, std::string& error) {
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
}  // namespace engine
