#include <dlfcn.h>

#include <string_view>

#include "automation/shared_library.h"

namespace automation {

base::Result LoadSharedLibrary(const std::string& library, void** handle) {
  base::Result result;
  *handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (*handle) {
    result.ok = true;
    return result;
  }
  // The loader's text usually names the library already; it is the place.
  const char* why = dlerror();
  std::string_view reason = why ? why : "cannot be loaded";
  if (reason.starts_with(library + ": ")) reason.remove_prefix(library.size() + 2);
  result.Fail({library}, std::string(reason));
  return result;
}

void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace automation
