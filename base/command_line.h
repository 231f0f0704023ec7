// What every program of the suite does the same way on its command line:
// "--help" and "-h" print its usage and end with 0, and its messages and
// usage lines name it as a user types it, not by the folder it was built in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// The program's name without its folder and without a ".exe" ending:
// "par2ztt" for "build/dev/par2ztt/par2ztt" or "C:\tools\par2ztt.exe".
std::string ProgramName(std::string_view argv0);

// True when one of `args` (program name excluded) is "--help" or "-h".
bool AsksForHelp(const std::vector<std::string>& args);

}  // namespace base
