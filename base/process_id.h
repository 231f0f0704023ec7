// Which process we are, and whether another one still runs: a writer stamps
// its temporary files with its process id, and a later writer removes such a
// file only once the process that made it is gone. Implemented in
// process_id_posix.cc and process_id_win32.cc.
#pragma once

namespace base {

int CurrentProcessId();

// True while process `pid` exists, also when it belongs to another user. A
// process that ended but was not yet reaped counts as running: the answer
// errs on the side of keeping its files.
bool ProcessIsRunning(int pid);

}  // namespace base
