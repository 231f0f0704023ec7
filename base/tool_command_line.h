// The command lines of the console programs parsed with CLI11 (devicecatalog,
// kld58-download, kld58-sim, nodeaddr, nodeaddr-sim), read the same way: help
// and usage under the name the program was started by (base::ProgramName),
// the help on standard output with exit code 0, and a wrong command line
// named on standard error behind the program's name.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "base/result.h"

namespace base {

// Names `app` after the program and parses the command line. Returns -1 when
// the program is to go on, else the code it ends with: 0 after the help,
// `usage_exit` after a wrong command line.
int ParseToolCommandLine(CLI::App& app, int argc, char** argv, int usage_exit);

// For programs that keep a usage text and messages of their own (nodeaddr,
// nodeaddr-sim): parses `args` (without the program's name) into `app` and
// prints nothing. `help` is set when the help was asked for; a wrong command
// line fails with `what` naming the wrong part as ParseToolCommandLine does.
struct ToolArguments : Result {
  bool help = false;
};
ToolArguments ParseToolArguments(CLI::App& app, std::vector<std::string> args);

}  // namespace base
