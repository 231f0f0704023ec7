#include <windows.h>

#include "base/environment.h"
#include "base/windows_api_win32.h"

namespace base {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  const std::wstring wide_name = Widen(name);
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();  // set, but empty
    }
    // Too small: `length` is the size needed, the terminating null included.
    if (length >= value.size()) {
      value.resize(length);
      continue;
    }
    value.resize(length);
    return Narrow(value);
  }
}

}  // namespace base
