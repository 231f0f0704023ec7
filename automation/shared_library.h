#pragma once
// Loading a shared library at run time, the operating system's part of
// creating objects by ProgID. Implemented in shared_library_posix.cc.

#include <string>

namespace automation {

// Loads `library` (a path or a name the dynamic loader searches) for the rest
// of the process and returns its handle; null on failure with `error` set to
// the loader's reason (or "<library>: cannot be loaded").
void* LoadSharedLibrary(const std::string& library, std::string* error);

// The address `library` exports under `name`, or null.
void* FindSymbol(void* library, const char* name);

}  // namespace automation
