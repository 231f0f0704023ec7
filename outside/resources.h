// String resources of the suite as named constants. Other folders add their
// own constants beside theirs; GetResourceString knows the ones listed here.
#pragma once

#include <string>

namespace outside {

namespace res {
inline constexpr int kAllParameters = 1;        // root menu of a file without menus
inline constexpr int kToolsRootVariable = 102;  // environment variable of the tools root
}  // namespace res

// The string resource `id`; the empty text for an unknown id. `instance` is
// kept for callers written against module handles and is ignored.
std::string GetResourceString(int id, const void* instance = nullptr);

}  // namespace outside
