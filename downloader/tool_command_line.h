// The command lines of the downloader's console programs (kld58-download and
// kld58-sim), read the same way: help and usage under the name the program
// was started by, the help on standard output with exit code 0, and a wrong
// command line named on standard error behind the program's name.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace kld58 {

// The file name of `argv0` without its folder: "kld58-download" for
// "/opt/tools/bin/kld58-download".
std::string ProgramName(const char* argv0);

// Names `app` after the program and parses the command line. Returns -1 when
// the program is to go on, else the code it ends with: 0 after the help,
// `usage_exit` after a wrong command line.
int ParseToolCommandLine(CLI::App& app, int argc, char** argv, int usage_exit);

}  // namespace kld58
