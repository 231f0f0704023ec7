// NodeAddr.dll: the in-process COM server of the address tool. Its object
// has the dual interface INodeAddrIntf: a host calls the methods through
// the virtual table or by name through IDispatch, and both reach
// CNodeAddrIntf's dispatch table through the COM bridge.
#include <initguid.h>
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "NodeAddr_h.h"
#include "automation/com/class_factory.h"
#include "automation/com/com_dispatch.h"
#include "automation/com/com_module.h"
#include "automation/com/com_string.h"
#include "automation/com/server_registration.h"
#include "automation/com/type_library.h"
#include "nodeaddr/node_addr_intf.h"

namespace nodeaddr {

namespace {

using automation::CallKind;
using automation::CallResult;
using automation::Variant;

constexpr int kAppIdScript = 2000;
constexpr int kClassScript = 2001;
constexpr const wchar_t* kAppId = L"{559FF28F-BD0B-4494-A651-41D1A8A1C65F}";

// The dialogs need Qt, which the Windows build does not have yet.
std::optional<std::string> NoDialogs(Family, const std::string&) {
  throw std::runtime_error("not available in this build: the address dialogs need Qt");
}

// ::INodeAddrIntf is the COM interface of the type library; nodeaddr::INodeAddrIntf
// is our C++ interface of the same members.
class NodeAddrComObject : public automation::com::DispatchObject<::INodeAddrIntf> {
 public:
  NodeAddrComObject(std::shared_ptr<CNodeAddrIntf> object, automation::com::ComShape shape)
      : DispatchObject(std::move(object), std::move(shape)) {}

  // The virtual table: each method is the table's member of its dispid.
  HRESULT STDMETHODCALLTYPE NodeAddr_ctl500(BSTR* retval) override { return Text(1, {}, retval); }
  HRESULT STDMETHODCALLTYPE NodeAddr_pwx(LONG nodeNumber, BSTR* retval) override {
    return Text(2, {Variant(static_cast<std::int32_t>(nodeNumber))}, retval);
  }
  HRESULT STDMETHODCALLTYPE Init(IDispatch* intf, LONG* retval) override {
    if (!retval) return E_POINTER;
    *retval = 0;
    CallResult result;
    HRESULT hr = Call(3, {Variant(automation::com::FromComDispatch(intf))}, &result);
    if (const std::int32_t* value = result.value.Get<std::int32_t>()) *retval = *value;
    return hr;
  }
  HRESULT STDMETHODCALLTYPE NodeAddr_ctl500_menu(ULONG cmd) override { return Command(4, cmd); }
  HRESULT STDMETHODCALLTYPE NodeAddr_pwx_menu(ULONG cmd) override { return Command(5, cmd); }
  HRESULT STDMETHODCALLTYPE NodeAddr_QTE_menu(ULONG cmd) override { return Command(6, cmd); }
  HRESULT STDMETHODCALLTYPE NodeAddr_QTE(BSTR* retval) override { return Text(7, {}, retval); }
  HRESULT STDMETHODCALLTYPE NodeAddr_K40(BSTR* retval) override { return Text(8, {}, retval); }
  HRESULT STDMETHODCALLTYPE NodeAddr_K40_menu(ULONG cmd) override { return Command(9, cmd); }

 private:
  bool Answers(REFIID iid) const override {
    return IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_INodeAddrIntf);
  }

  // Calls member `id`; a failure is an HRESULT with its description in the
  // thread's error object, as vtable callers read it with GetErrorInfo.
  HRESULT Call(DISPID id, std::initializer_list<Variant> args, CallResult* result) {
    *result =
        object()->Invoke(id, CallKind::kMethod, std::span<const Variant>(args.begin(), args.size()));
    if (*result) return S_OK;
    HRESULT hr = result->status == automation::CallStatus::kNotAvailable ? E_NOTIMPL : E_FAIL;
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
      std::wstring source = automation::com::Widen(shape().source);
      std::wstring description = automation::com::Widen(result->description);
      create->SetGUID(IID_INodeAddrIntf);
      create->SetSource(source.data());
      create->SetDescription(description.data());
      IErrorInfo* info = nullptr;
      if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        SetErrorInfo(0, info);
        info->Release();
      }
      create->Release();
    }
    return hr;
  }

  // A method that gives the dialog's address text: a new BSTR the caller
  // frees, or null when the dialog gave none.
  HRESULT Text(DISPID id, std::initializer_list<Variant> args, BSTR* retval) {
    if (!retval) return E_POINTER;
    *retval = nullptr;
    CallResult result;
    HRESULT hr = Call(id, args, &result);
    if (const std::string* text = result.value.Get<std::string>()) {
      *retval = automation::com::NewBstr(*text);
      if (!*retval) return E_OUTOFMEMORY;
    }
    return hr;
  }

  HRESULT Command(DISPID id, ULONG cmd) {
    CallResult result;
    return Call(id, {Variant(static_cast<std::int32_t>(cmd))}, &result);
  }
};

HRESULT CreateNodeAddrObject(REFIID iid, void** out) {
  automation::com::ComShape shape;
  shape.source = kNodeAddrProgId;
  HRESULT hr = automation::com::LoadTypeInfo(IID_INodeAddrIntf, &shape.type_info);
  if (FAILED(hr)) return hr;
  hr = automation::com::HandOut(
      [&shape] {
        return new NodeAddrComObject(std::make_shared<CNodeAddrIntf>(&NoDialogs), shape);
      },
      iid, out);
  shape.type_info->Release();
  return hr;
}

}  // namespace

}  // namespace nodeaddr

STDAPI DllCanUnloadNow() { return automation::com::CanUnloadNow(); }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return automation::com::GetClassObject(clsid, CLSID_NodeAddrIntf, &nodeaddr::CreateNodeAddrObject,
                                         iid, out);
}

STDAPI DllRegisterServer() {
  return automation::com::RegisterServer({nodeaddr::kAppIdScript, nodeaddr::kClassScript},
                                         {{L"APPID", nodeaddr::kAppId}});
}

STDAPI DllUnregisterServer() {
  return automation::com::UnregisterServer({nodeaddr::kAppIdScript, nodeaddr::kClassScript},
                                           {{L"APPID", nodeaddr::kAppId}});
}
