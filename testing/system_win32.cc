/*
 * The Windows side of the system helpers: it sets variables through the wide API and answers the
 * POSIX-only requests with a reason or a fixed value.
 */
#include <windows.h>

#include "base/windows_api_win32.h"
#include "testing/system.h"

namespace testkit {

// The wide environment is the one base::EnvironmentVariable reads.
void SetEnv(const std::string& name, const std::optional<std::string>& value) {
  // A null value deletes the variable. The widened temporaries live until the call has returned,
  // so their pointers stay valid.
  SetEnvironmentVariableW(base::Widen(name).c_str(), value ? base::Widen(*value).c_str() : nullptr);
}

bool RunsPrivileged() { return false; }

std::string FileModesUnavailable() {
  return "Windows files have no POSIX modes, only a read-only attribute";
}

unsigned SetUmask(unsigned) { return 0; }

std::string FifoUnavailable() {
  return "named pipes in the file system (mkfifo) are not available on Windows";
}

std::string MakeFifo(const std::filesystem::path&) { return FifoUnavailable(); }

}  // namespace testkit
