#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "automation/com/com_dispatch.h"
#include "automation/com/com_string.h"
#include "automation/com/com_variant.h"

namespace automation::com {

namespace {

// Our wrappers answer this interface with themselves, so that an object of
// ours that comes back as an argument is used directly, not through COM.
// {6B0F5E4C-3A8D-4E0B-9C1F-2D7A5B8E4F10}
constexpr IID kIidComDispatch = {
    0x6b0f5e4c, 0x3a8d, 0x4e0b, {0x9c, 0x1f, 0x2d, 0x7a, 0x5b, 0x8e, 0x4f, 0x10}};

// Locale of calls to a host object.
constexpr LCID kHostLocale = 0x800;

// The 1-based argument number in a table's "'M' argument N: ..." text, or 0.
UINT ArgumentNumber(const std::string& description) {
  std::size_t at = description.find("' argument ");
  if (at == std::string::npos) return 0;
  return static_cast<UINT>(std::strtoul(description.c_str() + at + 11, nullptr, 10));
}

CallKind KindOf(WORD flags) {
  // Script hosts send DISPATCH_METHOD | DISPATCH_PROPERTYGET for every read
  // or call; the table reads a property that is called without arguments.
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return CallKind::kPropertyPut;
  return CallKind::kMethod;
}

void FillException(EXCEPINFO* exception, const ComShape& shape, const std::string& description,
                   HRESULT code) {
  if (!exception) return;
  *exception = EXCEPINFO{};
  exception->bstrSource = NewBstr(shape.source);
  exception->bstrDescription = NewBstr(description);
  exception->scode = code;
}

}  // namespace

HRESULT ReportFailure(const CallResult& result, const ComShape& shape, EXCEPINFO* exception,
                      UINT* arg_error, UINT arg_count) {
  switch (result.status) {
    case CallStatus::kOk:
      return S_OK;
    case CallStatus::kUnknownName:
      return DISP_E_UNKNOWNNAME;
    case CallStatus::kUnknownId:
    case CallStatus::kWrongKind:
      return DISP_E_MEMBERNOTFOUND;
    case CallStatus::kBadArgumentCount:
      return DISP_E_BADPARAMCOUNT;
    case CallStatus::kTypeMismatch: {
      // COM counts arguments from the last one.
      UINT number = ArgumentNumber(result.description);
      if (arg_error && number >= 1 && number <= arg_count) *arg_error = arg_count - number;
      return DISP_E_TYPEMISMATCH;
    }
    case CallStatus::kNotAvailable:
      FillException(exception, shape, result.description, E_NOTIMPL);
      return DISP_E_EXCEPTION;
    case CallStatus::kFailed:
      FillException(exception, shape, result.description, E_FAIL);
      return DISP_E_EXCEPTION;
  }
  return E_UNEXPECTED;
}

HRESULT BridgeGetIDsOfNames(const Dispatch& object, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return S_OK;
  // Only members have names here; argument names are unknown.
  std::fill(ids, ids + count, DISPID_UNKNOWN);
  ids[0] = object.GetIdOfName(Narrow(names[0] ? names[0] : L""));
  if (ids[0] == kUnknownDispId) {
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT BridgeInvoke(Dispatch& object, const ComShape& shape, DISPID id, WORD flags,
                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* arg_error) {
  DISPPARAMS none{};
  if (!params) params = &none;
  CallKind kind = KindOf(flags);
  // The only named argument taken is the value of a property put.
  if (kind == CallKind::kPropertyPut) {
    if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
      return DISP_E_PARAMNOTOPTIONAL;
    }
  } else if (params->cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  // rgvarg holds the arguments last to first.
  std::vector<Variant> args(params->cArgs);
  for (UINT i = 0; i < params->cArgs; ++i) {
    UINT from_end = params->cArgs - 1 - i;
    if (HRESULT hr = FromComVariant(params->rgvarg[from_end], &args[i]); FAILED(hr)) {
      if (arg_error) *arg_error = from_end;
      return hr;
    }
  }
  CallResult call = object.Invoke(id, kind, args);
  if (!call) return ReportFailure(call, shape, exception, arg_error, params->cArgs);
  if (!result) return S_OK;
  if (call.value.IsEmpty() && std::find(shape.object_results.begin(), shape.object_results.end(),
                                        id) != shape.object_results.end()) {
    VariantInit(result);
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = nullptr;
    return S_OK;
  }
  return ToComVariant(call.value, result);
}

ComDispatch* ComDispatch::Create(DispatchPtr object, ComShape shape) {
  if (!object) return nullptr;
  return new (std::nothrow) ComDispatch(std::move(object), std::move(shape));
}

DispatchPtr ComDispatch::Unwrap(IDispatch* dispatch) {
  if (!dispatch) return nullptr;
  ComDispatch* ours = nullptr;
  if (FAILED(dispatch->QueryInterface(kIidComDispatch, reinterpret_cast<void**>(&ours)))) {
    return nullptr;
  }
  DispatchPtr object = ours->object();
  ours->Release();
  return object;
}

bool ComDispatch::Answers(REFIID iid) const {
  const IID& extra = shape().iid;
  return IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kIidComDispatch) ||
         (!IsEqualIID(extra, IID{}) && IsEqualIID(iid, extra));
}

HostDispatch::HostDispatch(IDispatch* dispatch) : dispatch_(dispatch) {
  dispatch_->AddRef();
  if (FAILED(dispatch_->QueryInterface(__uuidof(IDispatchEx),
                                       reinterpret_cast<void**>(&dispatch_ex_)))) {
    dispatch_ex_ = nullptr;
  }
}

HostDispatch::~HostDispatch() {
  if (dispatch_ex_) dispatch_ex_->Release();
  dispatch_->Release();
}

DispId HostDispatch::GetIdOfName(std::string_view name) const {
  std::wstring wide = Widen(name);
  LPOLESTR names[] = {wide.data()};
  DISPID id = DISPID_UNKNOWN;
  if (SUCCEEDED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, kHostLocale, &id))) return id;
  // Script objects may answer names only through IDispatchEx (Wine's
  // VBScript classes give E_NOTIMPL to GetIDsOfNames).
  if (!dispatch_ex_) return kUnknownDispId;
  BSTR text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  HRESULT hr = text ? dispatch_ex_->GetDispID(text, fdexNameCaseInsensitive, &id) : E_OUTOFMEMORY;
  SysFreeString(text);
  return SUCCEEDED(hr) ? id : kUnknownDispId;
}

CallResult HostDispatch::Invoke(DispId id, CallKind kind, std::span<const Variant> args) {
  std::vector<VARIANT> com_args(args.size());
  for (VARIANT& arg : com_args) VariantInit(&arg);
  auto clear = [&com_args] {
    for (VARIANT& arg : com_args) VariantClear(&arg);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (FAILED(ToComVariant(args[i], &com_args[args.size() - 1 - i]))) {
      clear();
      return CallResult::Error(CallStatus::kFailed, "out of memory");
    }
  }
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{com_args.data(), nullptr, static_cast<UINT>(com_args.size()), 0};
  WORD flags = DISPATCH_METHOD;
  if (kind == CallKind::kPropertyGet) flags = DISPATCH_PROPERTYGET;
  if (kind == CallKind::kPropertyPut) {
    flags = DISPATCH_PROPERTYPUT;
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT arg_error = 0;
  HRESULT hr = dispatch_ex_ ? dispatch_ex_->InvokeEx(id, kHostLocale, flags, &params, &result,
                                                     &exception, nullptr)
                            : dispatch_->Invoke(id, IID_NULL, kHostLocale, flags, &params, &result,
                                                &exception, &arg_error);
  clear();
  if (FAILED(hr)) {
    std::string description = "host call failed (HRESULT " + std::to_string(hr) + ")";
    if (hr == DISP_E_EXCEPTION) {
      if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
      if (exception.bstrDescription) description = FromBstr(exception.bstrDescription);
      SysFreeString(exception.bstrSource);
      SysFreeString(exception.bstrDescription);
      SysFreeString(exception.bstrHelpFile);
    }
    return CallResult::Error(CallStatus::kFailed, description);
  }
  Variant value;
  hr = FromComVariant(result, &value);
  VariantClear(&result);
  if (FAILED(hr))
    return CallResult::Error(CallStatus::kTypeMismatch, "host answered an unknown type");
  return CallResult::Success(std::move(value));
}

DispatchPtr FromComDispatch(IDispatch* dispatch) {
  if (!dispatch) return nullptr;
  if (DispatchPtr ours = ComDispatch::Unwrap(dispatch)) return ours;
  return std::make_shared<HostDispatch>(dispatch);
}

IDispatch* ToComDispatch(const DispatchPtr& object) {
  if (!object) return nullptr;
  if (auto* host = dynamic_cast<HostDispatch*>(object.get())) {
    host->get()->AddRef();
    return host->get();
  }
  auto* shaped = dynamic_cast<ShapedDispatch*>(object.get());
  return ComDispatch::Create(object, shaped ? shaped->Shape() : ComShape{});
}

}  // namespace automation::com
