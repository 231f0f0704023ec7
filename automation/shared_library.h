#pragma once
// Loading a shared library at run time, the operating system's part of
// creating objects by ProgID. Implemented in shared_library_posix.cc and
// shared_library_win32.cc.

#include <string>

#include "base/result.h"

namespace automation {

// Loads `library` (a path or a name the dynamic loader searches) for the rest
// of the process and sets `*handle`; on failure `*handle` is null and the
// result says why: "<library>: <the loader's reason>".
base::Result LoadSharedLibrary(const std::string& library, void** handle);

// The address `library` exports under `name`, or null.
void* FindSymbol(void* library, const char* name);

}  // namespace automation
