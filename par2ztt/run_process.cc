/*
 * Runs a program with posix_spawn, waits for that one child and turns its end into an exit code,
 * or -1 with a message.
 */
#include "par2ztt/run_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace par2ztt {

int RunProcess(const std::vector<std::string>& argv, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  if (argv.empty()) {
    *error = "no program given";
    return -1;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawn finds the end of the arguments by this null; the other entries point into the
  // strings of `argv`.
  args.push_back(nullptr);

  pid_t pid = 0;
  const int spawnError = posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (spawnError != 0) {
    *error = argv[0] + ": cannot start: " + std::strerror(spawnError);
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal handler can interrupt the wait while the child still runs, so EINTR only repeats
    // it.
    if (errno != EINTR) {
      *error = argv[0] + ": cannot wait: " + std::strerror(errno);
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  *error = argv[0] + ": ended by signal " + std::to_string(WTERMSIG(status));
  return -1;
}

}  // namespace par2ztt
