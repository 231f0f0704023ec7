#pragma once

// Test helper: runs a real program as a child process, the way a script
// would: standard input from /dev/null, standard output and error captured.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace par2zte_test {

struct ProgramRun {
  int exit_code = -1;  // -1: not started, killed after the time limit, or a signal
  std::string output;  // standard output and error, interleaved
};

// Environment changes for the child: a value sets a variable, nullopt
// removes it; everything else is inherited.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// Runs `argv` and waits for its end. A child (with its own children) still
// running after `limit` is killed, so a program that waits for an answer
// fails the test instead of hanging it.
ProgramRun RunProgram(const std::vector<std::string>& argv, const EnvChanges& env,
                      const std::filesystem::path& output_file,
                      std::chrono::seconds limit = std::chrono::seconds(60));

}  // namespace par2zte_test
