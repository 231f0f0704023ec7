#pragma once
// The type library embedded in a server's DLL (resource "TYPELIB" 1).

#include <ole2.h>
#include <windows.h>

#include <vector>

namespace automation::com {

// Registers it from the module file, so the registry names this DLL.
HRESULT RegisterTypeLibrary();
// Removes the registration of the library's own version, locale and platform.
HRESULT UnregisterTypeLibrary();
// The type information of `guid` (an interface or coclass) in it; the
// caller releases it.
HRESULT LoadTypeInfo(REFGUID guid, ITypeInfo** info);

// The members of `info` declared to return an object (IDispatch*), whose
// empty result a COM caller must see as a null object.
std::vector<DISPID> ObjectResults(ITypeInfo* info);

}  // namespace automation::com
