// NodeAddr.dll: the in-process COM server of the address tool. Its object
// has the dual interface INodeAddrIntf: a host calls the methods through
// the virtual table or by name through IDispatch, and both reach
// CNodeAddrIntf's dispatch table through the COM bridge.
#include <initguid.h>
#include <windows.h>

#include <atomic>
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
class NodeAddrComObject : public ::INodeAddrIntf {
 public:
  NodeAddrComObject(std::shared_ptr<CNodeAddrIntf> object, automation::com::ComShape shape)
      : object_(std::move(object)), shape_(std::move(shape)) {
    if (shape_.type_info) shape_.type_info->AddRef();
    automation::com::AddObject();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_INodeAddrIntf)) {
      *out = static_cast<::INodeAddrIntf*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0 || !shape_.type_info) return DISP_E_BADINDEX;
    shape_.type_info->AddRef();
    *info = shape_.type_info;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    return automation::com::BridgeGetIDsOfNames(*object_, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception,
                                   UINT* arg_error) override {
    return automation::com::BridgeInvoke(*object_, shape_, id, flags, params, result, exception,
                                         arg_error);
  }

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
  virtual ~NodeAddrComObject() {
    if (shape_.type_info) shape_.type_info->Release();
    automation::com::RemoveObject();
  }

  // Calls member `id`; a failure is an HRESULT with its description in the
  // thread's error object, as vtable callers read it with GetErrorInfo.
  HRESULT Call(DISPID id, std::initializer_list<Variant> args, CallResult* result) {
    *result =
        object_->Invoke(id, CallKind::Method, std::span<const Variant>(args.begin(), args.size()));
    if (*result) return S_OK;
    HRESULT hr = result->status == automation::CallStatus::NotAvailable ? E_NOTIMPL : E_FAIL;
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
      std::wstring source = automation::com::Widen(shape_.source);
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

  std::atomic<ULONG> references_{1};
  std::shared_ptr<CNodeAddrIntf> object_;
  automation::com::ComShape shape_;
};

HRESULT CreateNodeAddrObject(REFIID iid, void** out) {
  automation::com::ComShape shape;
  shape.source = kNodeAddrProgId;
  HRESULT hr = automation::com::LoadTypeInfo(IID_INodeAddrIntf, &shape.type_info);
  if (FAILED(hr)) return hr;
  NodeAddrComObject* object = nullptr;
  try {
    object = new NodeAddrComObject(std::make_shared<CNodeAddrIntf>(&NoDialogs), shape);
  } catch (...) {
    hr = E_OUTOFMEMORY;  // nothing escapes to the host
  }
  shape.type_info->Release();
  if (!object) return hr;
  hr = object->QueryInterface(iid, out);
  object->Release();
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
