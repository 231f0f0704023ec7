/*
 * Relies on localtime_r, which writes into the caller's own std::tm.
 */
#include "outside/local_time.h"

namespace outside {

bool LocalTime(std::time_t moment, std::tm* local) {
  return localtime_r(&moment, local) != nullptr;
}

}  // namespace outside
