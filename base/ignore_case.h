// Comparing and folding names the way the tools and the files they read do:
// ASCII letters without regard to case, every other byte as it is. Unlike
// std::tolower these do not depend on the C locale, so a name compares the
// same on every machine.
#pragma once

#include <string>
#include <string_view>

namespace base {

// 'A'..'Z' become 'a'..'z'; every other byte stays.
char ToLowerAscii(char c);
std::string ToLowerAscii(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace base
