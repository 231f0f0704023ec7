// The converter runs in a process group of its own, so that it is ended
// together with everything it started (par2zte, tools it runs), also when a
// grandchild outlives the converter itself.
#pragma once

#include <QtGlobal>

class QProcess;

namespace frontend {

// Makes the program `process` starts the leader of a new process group.
// Call before QProcess::start.
void StartInOwnProcessGroup(QProcess& process);

// Ends every process still in the group led by `leader` (a process id
// reported by QProcess); nothing happens for 0.
void EndProcessGroup(qint64 leader);

}  // namespace frontend
