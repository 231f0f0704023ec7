#include "downloader/tool_command_line.h"

#include <cstdio>
#include <string_view>

namespace kld58 {

std::string ProgramName(const char* argv0) {
  const std::string_view path = argv0 != nullptr ? argv0 : "";
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int ParseToolCommandLine(CLI::App& app, int argc, char** argv, int usage_exit) {
  const std::string name = ProgramName(argc > 0 ? argv[0] : nullptr);
  app.name(name);
  try {
    app.parse(argc, argv);
    return -1;
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);  // --help, on standard output
    std::string what = error.what();
    // A misspelt option leaves the one meant missing as well; the misspelling
    // is what the user has to fix, so it is named rather than the gap.
    const std::vector<std::string> unknown = app.remaining();
    if (!unknown.empty()) {
      what = (unknown.front().rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") +
             unknown.front();
    }
    std::fprintf(stderr, "%s: %s (see %s --help)\n", name.c_str(), what.c_str(), name.c_str());
    return usage_exit;
  }
}

}  // namespace kld58
