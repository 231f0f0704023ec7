// Comparing names the way the tools and the files they read do: ASCII letters
// without regard to case, every other byte as it is.
#pragma once

#include <string_view>

namespace base {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace base
