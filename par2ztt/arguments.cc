#include "par2ztt/arguments.h"

#include "outside/ignore_case.h"
#include "outside/path.h"
#include "par2ztt/text_util.h"

using outside::CPath;

using outside::EqualsIgnoreCase;

namespace par2ztt {

namespace {

bool IsNoDeleteCacheSwitch(const std::string& arg) {
  return EqualsIgnoreCase(arg, "/nodeletecache");
}

}  // namespace

bool ParseArguments(const std::vector<std::string>& args, ConversionArguments* out) {
  if (args.size() < 2) return false;
  *out = ConversionArguments{};
  out->parFile = args[0];
  out->destination = args[1];
  if (args.size() >= 3) {
    if (IsNoDeleteCacheSwitch(args[2])) {
      out->deleteCache = false;
    } else {
      // Always appended, even after a trailing separator: a doubled separator
      // names the same folder.
      out->zteFolder = args[2] + "/";
      if (args.size() >= 4 && IsNoDeleteCacheSwitch(args[3])) out->deleteCache = false;
    }
  }
  return true;
}

bool HasParExtension(const std::string& parFile) { return parFile.ends_with(".par"); }

std::string ParBaseName(const std::string& parFile) {
  // A command-line argument: a backslash is part of a name on POSIX.
  const CPath path = CPath::Native(parFile);
  std::string name = path.FileName();
  const std::string& ext = path.Ext();
  if (ext.empty()) return name;
  for (size_t pos = name.find(ext); pos != std::string::npos; pos = name.find(ext, pos)) {
    name.erase(pos, ext.size());
  }
  return name;
}

}  // namespace par2ztt
