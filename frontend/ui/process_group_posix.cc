#include <signal.h>
#include <unistd.h>

#include <QProcess>

#include "frontend/ui/process_group.h"

namespace frontend {

void StartInOwnProcessGroup(QProcess& process) {
  // Runs in the child between fork and exec: only async-signal-safe calls.
  process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void EndProcessGroup(qint64 leader) {
  // The group id stays reserved while any member lives, so it cannot name
  // someone else's processes; an empty group just gives ESRCH.
  if (leader > 0) ::kill(-static_cast<pid_t>(leader), SIGKILL);
}

}  // namespace frontend
