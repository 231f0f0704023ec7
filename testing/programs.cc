#include "testing/programs.h"

#include <cstdlib>
#include <sstream>

namespace testkit {

namespace fs = std::filesystem;

namespace {

fs::path FromEnvironment(const char* name, const char* built_for) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? fs::path(value) : fs::path(built_for);
}

}  // namespace

fs::path SourceDir() { return FromEnvironment("DT_SOURCE_DIR", TESTKIT_SOURCE_DIR); }

fs::path BinaryDir() { return FromEnvironment("DT_BINARY_DIR", TESTKIT_BINARY_DIR); }

std::string ExampleFile(const std::string& relative) {
  return (SourceDir() / "examples" / relative).string();
}

base::ProcessResult RunProgram(const std::vector<std::string>& argv,
                                  base::ProcessOptions options) {
  if (options.time_limit.count() == 0) options.time_limit = std::chrono::minutes(1);
  return base::RunProcess(argv, options);
}

std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace testkit
