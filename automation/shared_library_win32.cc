#include <windows.h>

#include <algorithm>

#include "automation/shared_library.h"
#include "base/windows_api_win32.h"

namespace automation {

base::Result LoadSharedLibrary(const std::string& library, void** handle) {
  base::Result result;
  // A library found by path looks for the libraries it needs beside itself
  // first, as a module installed with its own folder expects; a bare name is
  // searched for as Windows does.
  std::wstring name = base::Widen(library);
  std::replace(name.begin(), name.end(), L'/', L'\\');
  const bool has_folder = library.find_first_of("/\\") != std::string::npos;
  HMODULE module =
      LoadLibraryExW(name.c_str(), nullptr, has_folder ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
  *handle = reinterpret_cast<void*>(module);
  if (module) {
    result.ok = true;
  } else {
    result.Fail({library}, "cannot be loaded: " + base::LastWindowsError().message());
  }
  return result;
}

void* FindSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace automation
