#include "base/command_line.h"

#include <algorithm>

#include "base/ignore_case.h"

namespace base {

std::string ProgramName(std::string_view argv0) {
  // Both separators: a Windows path may reach us either way.
  const std::size_t slash = argv0.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
  constexpr std::string_view kExe = ".exe";
  if (name.size() > kExe.size() && EqualsIgnoreCase(name.substr(name.size() - kExe.size()), kExe)) {
    name.remove_suffix(kExe.size());
  }
  return std::string(name);
}

bool AsksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

}  // namespace base
