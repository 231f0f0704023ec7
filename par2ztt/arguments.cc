#include "par2ztt/arguments.h"

#include "base/ignore_case.h"
#include "outside/path.h"
#include "par2ztt/text_util.h"

using outside::CPath;

using base::EqualsIgnoreCase;

namespace par2ztt {

namespace {

bool IsNoDeleteCacheSwitch(const std::string& arg) {
  return EqualsIgnoreCase(arg, "/nodeletecache");
}

}  // namespace

bool ParseArguments(const std::vector<std::string>& args, ConversionArguments* out) {
  if (args.size() < 2) return false;
  *out = ConversionArguments{};
  out->par_file = args[0];
  out->destination = args[1];
  if (args.size() >= 3) {
    if (IsNoDeleteCacheSwitch(args[2])) {
      out->delete_cache = false;
    } else {
      // Always appended, even after a trailing separator: a doubled separator
      // names the same folder.
      out->zte_folder = args[2] + "/";
      if (args.size() >= 4 && IsNoDeleteCacheSwitch(args[3])) out->delete_cache = false;
    }
  }
  return true;
}

bool HasParExtension(const std::string& par_file) { return par_file.ends_with(".par"); }

std::string ParBaseName(const std::string& par_file) {
  // A command-line argument: a backslash is part of a name on POSIX.
  const CPath path = CPath::Native(par_file);
  std::string name = path.FileName();
  const std::string& ext = path.Ext();
  if (ext.empty()) return name;
  for (size_t pos = name.find(ext); pos != std::string::npos; pos = name.find(ext, pos)) {
    name.erase(pos, ext.size());
  }
  return name;
}

}  // namespace par2ztt
