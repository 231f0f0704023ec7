#pragma once
// DllRegisterServer and DllUnregisterServer of our servers: the embedded
// type library, then the registry scripts with "%MODULE%" (the DLL's path)
// and the `values` given filled in.

#include <ole2.h>
#include <windows.h>

#include <initializer_list>

#include "automation/com/registry_script.h"

namespace automation::com {

// S_OK, SELFREG_E_TYPELIB when the type library could not be registered,
// SELFREG_E_CLASS when a script could not be written.
HRESULT RegisterServer(std::initializer_list<int> scripts, ScriptValues values = {});
// The same codes for removing them.
HRESULT UnregisterServer(std::initializer_list<int> scripts, ScriptValues values = {});

}  // namespace automation::com
