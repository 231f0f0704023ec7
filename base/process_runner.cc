#include "base/process_runner.h"

namespace base {

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  Process process(argv, options);
  return process.Wait(options.time_limit);
}

}  // namespace base
