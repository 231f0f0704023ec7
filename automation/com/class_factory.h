#pragma once
// The class factory of an in-process server's one class, and the exports
// built on it.

#include <ole2.h>
#include <windows.h>

namespace automation::com {

// Makes a new object of the class and asks it for `iid`.
using CreateObjectFunction = HRESULT (*)(REFIID iid, void** out);

// The body of a CreateObjectFunction: `make` builds the object with one
// reference (it may throw: nothing escapes to the host), which is handed out
// as `iid`.
template <class Make>
HRESULT HandOut(Make make, REFIID iid, void** out) {
  IUnknown* object = nullptr;
  try {
    object = make();
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  if (!object) return E_OUTOFMEMORY;
  HRESULT hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}

// DllGetClassObject for a server with the one class `clsid`.
HRESULT GetClassObject(REFCLSID wanted, REFCLSID clsid, CreateObjectFunction create, REFIID iid,
                       void** out);

}  // namespace automation::com
