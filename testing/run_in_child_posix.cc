/*
 * Forks the test binary, applies the limits in the child before the body runs, and carries the
 * body's text back through a pipe. Exit codes 3, 4 and 5 stand for rights not dropped, a limit not
 * set and text not fully written. The parent returns the text only after exit code 0.
 */
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/run_in_child.h"

namespace testkit {

std::string RunInChild(const ChildLimits& limits, const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "child failed: pipe";
  // A fork without exec: the child runs a part of this test binary.
  const pid_t pid = fork();
  if (pid < 0) return "child failed: fork";
  if (pid == 0) {
    close(fds[0]);
    if (limits.unprivileged && geteuid() == 0) {
      // Groups go before the user: after setuid the process may no longer change them.
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    }
    if (limits.max_file_size >= 0) {
      signal(SIGXFSZ, SIG_IGN);  // a too large write then fails with EFBIG
      const rlimit limit{static_cast<rlim_t>(limits.max_file_size),
                         static_cast<rlim_t>(limits.max_file_size)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
    }
    const std::string out = body();
    if (write(fds[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) _exit(5);
    _exit(0);
  }
  // While the parent held its own write end open, read would never report the end of the pipe.
  close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waiting comes after reading, since a child with more text than the pipe holds blocks in write
  // until somebody reads.
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) {
    return "child failed: killed by signal " + std::to_string(WTERMSIG(status));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // This is the raw wait status, so on Linux exit code 3 shows as 768.
    return "child failed: status " + std::to_string(status);
  }
  return out;
}

void KillThisProcess() {
  raise(SIGKILL);
  _exit(9);  // never reached: SIGKILL cannot be caught
}

std::string RunInChildUnavailable() { return ""; }

}  // namespace testkit
