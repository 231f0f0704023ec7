#include <windows.h>

#include "base/process_id.h"

namespace base {

int CurrentProcessId() { return static_cast<int>(GetCurrentProcessId()); }

bool ProcessIsRunning(int pid) {
  if (pid <= 0) return false;
  // Asking for the least right lets us look at other users' processes too.
  HANDLE process =
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) {
    // Denied means it exists; an unknown id means it is gone.
    return GetLastError() == ERROR_ACCESS_DENIED;
  }
  // A process that ended stays openable while someone holds a handle to it;
  // only its signalled state says it is gone.
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

}  // namespace base
