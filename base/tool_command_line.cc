#include "base/tool_command_line.h"

#include <algorithm>
#include <cstdio>

#include "base/command_line.h"

namespace base {

namespace {

// "/x" is an argument on every system (an XPath, a path written the POSIX
// way), never an option: CLI11 reads it as one on Windows unless told. Each
// subcommand keeps the setting it had when it was added, so all are told.
void RefuseWindowsStyleOptions(CLI::App& app) {
  app.allow_windows_style_options(false);
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
    RefuseWindowsStyleOptions(*sub);
  }
}

// A misspelt option leaves the one meant missing as well; the misspelling is
// what the user has to fix, so it is named rather than the gap.
std::string WrongPart(const CLI::App& app, const CLI::ParseError& error) {
  const std::vector<std::string> unknown = app.remaining();
  if (unknown.empty()) return error.what();
  return (unknown.front().rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") +
         unknown.front();
}

}  // namespace

int ParseToolCommandLine(CLI::App& app, int argc, char** argv, int usage_exit) {
  const std::string name = ProgramName(argc > 0 ? argv[0] : "");
  app.name(name);
  RefuseWindowsStyleOptions(app);
  try {
    app.parse(argc, argv);
    return -1;
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);  // --help, on standard output
    std::fprintf(stderr, "%s: %s (see %s --help)\n", name.c_str(), WrongPart(app, error).c_str(),
                 name.c_str());
    return usage_exit;
  }
}

ToolArguments ParseToolArguments(CLI::App& app, std::vector<std::string> args) {
  ToolArguments parsed;
  RefuseWindowsStyleOptions(app);
  std::reverse(args.begin(), args.end());  // CLI11 takes the vector last argument first
  try {
    app.parse(args);
    parsed.ok = true;
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) {
      parsed.ok = true;
      parsed.help = true;
    } else {
      parsed.Fail({}, WrongPart(app, error));
    }
  }
  return parsed;
}

}  // namespace base
