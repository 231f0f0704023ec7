#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "base/process_id.h"

namespace base {

int CurrentProcessId() { return static_cast<int>(::getpid()); }

bool ProcessIsRunning(int pid) {
  if (pid <= 0) return false;
  // Signal 0 only asks: sent nowhere, it says whether the process exists.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace base
