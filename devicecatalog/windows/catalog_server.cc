// DeviceCatalog.dll: the in-process COM server of the catalog object. A
// host creates it by its ProgID and drives it through IDispatch; the calls
// reach CCatalogInterface's dispatch table through the COM bridge.
#include <initguid.h>
#include <windows.h>

#include <memory>
#include <new>
#include <string>

#include "DeviceCatalog_h.h"
#include "automation/com/class_factory.h"
#include "automation/com/com_dispatch.h"
#include "automation/com/com_module.h"
#include "automation/com/com_string.h"
#include "automation/com/com_variant.h"
#include "automation/com/server_registration.h"
#include "automation/com/type_library.h"
#include "devicecatalog/catalog_interface.h"
#include "devicecatalog/catalog_ui.h"

namespace devicecatalog {

namespace {

using automation::com::ComDispatch;
using automation::com::ComShape;

constexpr int kRegistryScript = 2000;
constexpr DISPID kSetTranslateFunction = 12;

// The host's translate callback: the text as UTF-16, a buffer and its size
// in characters; true when the buffer holds the translation.
using WideTranslateFunction = bool(__cdecl*)(const wchar_t* text, wchar_t* buffer, int size);
constexpr int kWideTranslateBuffer = 500;

// One callback for the whole process, as the catalog keeps it.
WideTranslateFunction wide_translate = nullptr;

// What the catalog calls: UTF-8 in and out, around the host's UTF-16 callback.
bool TranslateThroughHost(const char* text, char* buffer, std::int32_t buffer_size) {
  WideTranslateFunction function = wide_translate;
  if (!function) return false;
  std::wstring wide = automation::com::Widen(text);
  wchar_t translated[kWideTranslateBuffer + 1] = {};
  if (!function(wide.c_str(), translated, kWideTranslateBuffer)) return false;
  // Only the buffer is read: a missing terminator stops at its end.
  translated[kWideTranslateBuffer] = L'\0';
  std::string narrow = automation::com::Narrow(translated);
  if (narrow.size() >= static_cast<std::size_t>(buffer_size)) return false;
  narrow.copy(buffer, narrow.size());
  buffer[narrow.size()] = '\0';
  return true;
}

// The callback's address as the host passes it: a number as wide as a
// pointer of this process (a 32-bit number cannot hold a 64-bit address,
// so only 0 is taken from one in a 64-bit server).
bool AddressArgument(const VARIANT& argument, std::uintptr_t* address) {
  automation::Variant value;
  if (FAILED(automation::com::FromComVariant(argument, &value))) return false;
  if (const auto* wide = value.Get<automation::Address>()) {
    *address = wide->value;
    return true;
  }
  const std::int32_t* number = value.Get<std::int32_t>();
  if (!number || (sizeof(void*) > 4 && *number != 0)) return false;
  *address = static_cast<std::uint32_t>(*number);
  return true;
}

long live_catalogs = 0;

class CatalogComObject : public ComDispatch {
 public:
  CatalogComObject(std::shared_ptr<CCatalogInterface> catalog, ComShape shape)
      : ComDispatch(catalog, std::move(shape)), catalog_(std::move(catalog)) {
    ++live_catalogs;
  }

 protected:
  ~CatalogComObject() override {
    // The host object is kept for all catalogs of the process; once none is
    // left it is let go, so it is never called after the host went away.
    if (--live_catalogs == 0) CDeviceCatalogApp::Instance().SetHostDispatch(nullptr);
  }

  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* exception, UINT* arg_error) override {
    if (id != kSetTranslateFunction) {
      return ComDispatch::InvokeMember(id, flags, params, result, exception, arg_error);
    }
    if (!params || params->cArgs != 1 || params->cNamedArgs != 0) return DISP_E_BADPARAMCOUNT;
    std::uintptr_t address = 0;
    if (!AddressArgument(params->rgvarg[0], &address)) {
      if (arg_error) *arg_error = 0;
      return DISP_E_TYPEMISMATCH;
    }
    wide_translate = reinterpret_cast<WideTranslateFunction>(address);
    catalog_->SetTranslateFunction(wide_translate ? &TranslateThroughHost : nullptr);
    if (result) VariantInit(result);
    return S_OK;
  }

 private:
  std::shared_ptr<CCatalogInterface> catalog_;
};

HRESULT CreateCatalogObject(REFIID iid, void** out) {
  ITypeInfo* info = nullptr;
  HRESULT hr = automation::com::LoadTypeInfo(DIID_ICatalogInterface, &info);
  if (FAILED(hr)) return hr;
  ComShape shape;
  shape.source = kCatalogProgId;
  shape.type_info = info;
  shape.iid = DIID_ICatalogInterface;
  shape.object_results = automation::com::ObjectResults(info);
  hr = automation::com::HandOut(
      [&shape] {
        InstallCatalogUi();
        return new CatalogComObject(std::make_shared<CCatalogInterface>(), shape);
      },
      iid, out);
  info->Release();
  return hr;
}

}  // namespace

}  // namespace devicecatalog

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return automation::com::GetClassObject(clsid, CLSID_CatalogInterface,
                                         &devicecatalog::CreateCatalogObject, iid, out);
}

STDAPI DllCanUnloadNow() { return automation::com::CanUnloadNow(); }

STDAPI DllRegisterServer() {
  return automation::com::RegisterServer({devicecatalog::kRegistryScript});
}

STDAPI DllUnregisterServer() {
  return automation::com::UnregisterServer({devicecatalog::kRegistryScript});
}
