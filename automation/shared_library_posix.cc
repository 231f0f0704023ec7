/*
 * Wraps the POSIX calls dlopen, dlerror and dlsym.
 */
#include <dlfcn.h>

#include "automation/shared_library.h"

namespace automation {

void* LoadSharedLibrary(const std::string& library, std::string* error) {
  // RTLD_NOW binds all functions here, so an unresolved one fails the load, not a later call.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    *error = why ? why : library + ": cannot be loaded";
  }
  return handle;
}

void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace automation
