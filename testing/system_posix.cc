/*
 * The POSIX side of the system helpers, where file modes and named pipes exist and their
 * "unavailable" reasons are therefore empty.
 */
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "testing/system.h"

namespace testkit {

void SetEnv(const std::string& name, const std::optional<std::string>& value) {
  // An empty string still sets the variable; only nullopt removes it.
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

bool RunsPrivileged() { return geteuid() == 0; }

std::string FileModesUnavailable() { return ""; }

unsigned SetUmask(unsigned mask) { return ::umask(static_cast<mode_t>(mask)); }

std::string FifoUnavailable() { return ""; }

std::string MakeFifo(const std::filesystem::path& file) {
  // The umask can narrow the mode further, and a path that already exists makes the call fail.
  if (mkfifo(file.c_str(), 0600) == 0) return "";
  return file.string() + ": mkfifo: " + std::strerror(errno);
}

}  // namespace testkit
