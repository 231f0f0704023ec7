// Internal consistency errors: a report on standard error naming the module
// and the source line, e.g. "PROGRAM ERROR in ParDatabase, line 412: menu tree
// already built". The program continues.
#pragma once

#include <iosfwd>
#include <string_view>

namespace outside {

void ProgramError(std::string_view module, int line, std::string_view text);

// The same report written to `out` (tests).
void ProgramError(std::ostream& out, std::string_view module, int line, std::string_view text);

}  // namespace outside
