#include "base/process_runner.h"

#include <sstream>

namespace base {

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  Process process(argv, options);
  return process.Wait(options.time_limit);
}

std::vector<std::string> Process::out_lines() const {
  std::vector<std::string> lines;
  std::istringstream stream(out());
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace base
