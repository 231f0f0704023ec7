// What the *_win32.cc files share at the edge to the Windows API: our
// strings are UTF-8, the wide ("W") calls take UTF-16; and the system's
// error numbers as error codes. Only *_win32.cc files include this.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace base {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// A Windows error number (GetLastError) as an error code: the errors callers
// tell apart, and that should read as on POSIX, as portable conditions
// (std::errc::file_exists, permission_denied, ...), the rest with the
// system's own text.
std::error_code WindowsError(unsigned long error);
std::error_code LastWindowsError();

}  // namespace base
