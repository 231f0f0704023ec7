#pragma once
// The broken-down local time of a moment, safe to call from several threads
// (std::localtime shares one result between all callers). Implemented in
// local_time_posix.cc.

#include <ctime>

namespace base {

// False when `moment` cannot be expressed in local time.
bool LocalTime(std::time_t moment, std::tm* local);

}  // namespace base
