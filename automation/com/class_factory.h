#pragma once
// The class factory of an in-process server's one class, and the exports
// built on it.

#include <ole2.h>
#include <windows.h>

namespace automation::com {

// Makes a new object of the class and asks it for `iid`.
using CreateObjectFunction = HRESULT (*)(REFIID iid, void** out);

// DllGetClassObject for a server with the one class `clsid`.
HRESULT GetClassObject(REFCLSID wanted, REFCLSID clsid, CreateObjectFunction create, REFIID iid,
                       void** out);

}  // namespace automation::com
