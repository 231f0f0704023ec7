/*
 * Holds the members of Process that need no system calls: they read the start error and captured
 * output through shared(). RunProcess constructs a Process and waits at once, so a failed start
 * reaches its caller in the result's error.
 */
#include "base/process_runner.h"

#include "base/process_state.h"

namespace base {

Process::Process(const std::vector<std::string>& argv, const ProcessOptions& options)
    : Process(argv, options, false) {}

std::string Process::start_error() const { return shared().start_error; }

std::string Process::WaitForOutput(const std::function<bool(const std::string& out)>& done,
                                   std::chrono::milliseconds limit) {
  return shared().output.WaitFor(done, limit);
}

std::string Process::out() const { return shared().output.out(); }

std::string Process::err() const { return shared().output.err(); }

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  Process process(argv, options);
  return process.Wait(options.time_limit);
}

}  // namespace base
