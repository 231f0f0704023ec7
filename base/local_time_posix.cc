/*
 * Converts through localtime_r, whose null return on failure becomes false.
 */
#include "base/local_time.h"

namespace base {

bool LocalTime(std::time_t moment, std::tm* local) {
  return localtime_r(&moment, local) != nullptr;
}

}  // namespace base
