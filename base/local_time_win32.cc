#include <ctime>

#include "base/local_time.h"

namespace base {

// The C runtime's thread-safe form (it returns an error number, 0 on success).
bool LocalTime(std::time_t moment, std::tm* local) { return localtime_s(local, &moment) == 0; }

}  // namespace base
