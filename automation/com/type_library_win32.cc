#include <string>

#include "automation/com/com_module.h"
#include "automation/com/type_library.h"

namespace automation::com {

namespace {

HRESULT LoadLibraryOfModule(REGKIND kind, ITypeLib** library) {
  std::wstring path = ThisModulePath();
  if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
  return LoadTypeLibEx(path.c_str(), kind, library);
}

}  // namespace

HRESULT RegisterTypeLibrary() {
  ITypeLib* library = nullptr;
  HRESULT hr = LoadLibraryOfModule(REGKIND_REGISTER, &library);
  if (library) library->Release();
  return hr;
}

HRESULT UnregisterTypeLibrary() {
  ITypeLib* library = nullptr;
  HRESULT hr = LoadLibraryOfModule(REGKIND_NONE, &library);
  if (FAILED(hr)) return hr;
  TLIBATTR* attributes = nullptr;
  hr = library->GetLibAttr(&attributes);
  if (SUCCEEDED(hr)) {
    hr = UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                           attributes->lcid, attributes->syskind);
    library->ReleaseTLibAttr(attributes);
  }
  library->Release();
  return hr;
}

HRESULT LoadTypeInfo(REFGUID guid, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  ITypeLib* library = nullptr;
  HRESULT hr = LoadLibraryOfModule(REGKIND_NONE, &library);
  if (FAILED(hr)) return hr;
  hr = library->GetTypeInfoOfGuid(guid, info);
  library->Release();
  return hr;
}

std::vector<DISPID> ObjectResults(ITypeInfo* info) {
  std::vector<DISPID> ids;
  TYPEATTR* type = nullptr;
  if (!info || FAILED(info->GetTypeAttr(&type))) return ids;
  for (UINT i = 0; i < type->cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    if (FAILED(info->GetFuncDesc(i, &function))) continue;
    const TYPEDESC& result = function->elemdescFunc.tdesc;
    if (result.vt == VT_DISPATCH ||
        (result.vt == VT_PTR && result.lptdesc && result.lptdesc->vt == VT_DISPATCH)) {
      ids.push_back(function->memid);
    }
    info->ReleaseFuncDesc(function);
  }
  info->ReleaseTypeAttr(type);
  return ids;
}

}  // namespace automation::com
