#pragma once
// Reading an environment variable as UTF-8 text. std::getenv gives the
// bytes of the system's narrow environment, which on Windows is the ANSI
// code page: a tools root with letters outside it would come out wrong.
// Implemented in environment_posix.cc and environment_win32.cc.

#include <optional>
#include <string>

namespace base {

// The value of `name`; nullopt when it is not set.
std::optional<std::string> EnvironmentVariable(const std::string& name);

}  // namespace base
