/*
 * Passes the environment's bytes on unconverted; a variable set to nothing yields an empty string,
 * not nullopt.
 */
#include <cstdlib>

#include "base/environment.h"

namespace base {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace base
