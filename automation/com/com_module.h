#pragma once
// What keeps an in-process server loaded: its live objects and the locks of
// IClassFactory::LockServer. DllCanUnloadNow answers from these counts.

#include <ole2.h>
#include <windows.h>

#include <string>

namespace automation::com {

void AddObject();
void RemoveObject();
void AddLock();
void RemoveLock();
// S_OK when no object and no lock is alive, else S_FALSE.
HRESULT CanUnloadNow();

// The server's own DLL (the module this code is linked into) and its path.
HMODULE ThisModule();
std::wstring ThisModulePath();

}  // namespace automation::com
