#pragma once
// The bridge between COM automation and our Dispatch objects, in both
// directions:
// - ComDispatch is an IDispatch over one of our objects: GetIDsOfNames and
//   Invoke answer from its dispatch table, arguments and results are
//   converted by com_variant.h, failures become DISP_E_* codes and EXCEPINFO.
// - HostDispatch is one of our Dispatch objects over a caller's IDispatch
//   (a host object passed to Init), so the core calls it by name as it calls
//   any other Dispatch.
// The bridge only translates; what a member does is its table's affair.

#include <dispex.h>
#include <ole2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "automation/com/com_object.h"
#include "host/dispatch.h"

namespace automation::com {

// How a COM caller sees one of our objects.
struct ComShape {
  // Names the object in EXCEPINFO ("DeviceCatalog").
  std::string source;
  // Members whose empty result is a null object (VBScript's Nothing) rather
  // than an empty variant: what the type library declares as IDispatch*.
  std::vector<DISPID> object_results;
  // Answered by GetTypeInfo; may be null.
  ITypeInfo* type_info = nullptr;
  // An interface the object answers besides IUnknown and IDispatch (a
  // dispinterface's IID); all zero for none.
  IID iid{};
};

// One of our objects that tells COM callers its shape; ToComDispatch wraps
// it with that shape (a node whose parentNode may be Nothing).
class ShapedDispatch : public Dispatch {
 public:
  virtual ComShape Shape() const = 0;
};

// The two IDispatch members over `object`, for classes that implement
// IDispatch themselves (a dual interface).
HRESULT BridgeGetIDsOfNames(const Dispatch& object, LPOLESTR* names, UINT count, DISPID* ids);
HRESULT BridgeInvoke(Dispatch& object, const ComShape& shape, DISPID id, WORD flags,
                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* arg_error);
// The COM form of a failed call: DISP_E_* code, EXCEPINFO filled for
// DISP_E_EXCEPTION (its BSTRs are the caller's to free).
HRESULT ReportFailure(const CallResult& result, const ComShape& shape, EXCEPINFO* exception,
                      UINT* arg_error, UINT arg_count);

// IDispatch (or a dual interface derived from it) over one of our objects,
// answered by the bridge; `Interface` is what QueryInterface hands out.
template <class Interface>
class DispatchObject : public ComObject<Interface> {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = shape_.type_info ? 1 : 0;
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
    return BridgeGetIDsOfNames(*object_, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception,
                                   UINT* arg_error) override {
    return InvokeMember(id, flags, params, result, exception, arg_error);
  }

  const DispatchPtr& object() const { return object_; }

 protected:
  DispatchObject(DispatchPtr object, ComShape shape)
      : object_(std::move(object)), shape_(std::move(shape)) {
    if (shape_.type_info) shape_.type_info->AddRef();
  }
  ~DispatchObject() override {
    if (shape_.type_info) shape_.type_info->Release();
  }

  // Answers one call; objects with members that need more than translation
  // at the boundary (a callback's calling convention) override it.
  virtual HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, UINT* arg_error) {
    return BridgeInvoke(*object_, shape_, id, flags, params, result, exception, arg_error);
  }
  const ComShape& shape() const { return shape_; }

 private:
  DispatchPtr object_;
  ComShape shape_;
};

// An IDispatch over one of our objects.
class ComDispatch : public DispatchObject<IDispatch> {
 public:
  // A new object with one reference, owned by the caller; null when out of
  // memory. Counts as a live object of the server while it exists.
  static ComDispatch* Create(DispatchPtr object, ComShape shape);

  // The object an IDispatch of ours wraps; null for anybody else's.
  static DispatchPtr Unwrap(IDispatch* dispatch);

 protected:
  ComDispatch(DispatchPtr object, ComShape shape)
      : DispatchObject(std::move(object), std::move(shape)) {}

  bool Answers(REFIID iid) const override;
};

// A caller's IDispatch as our Dispatch. Holds a reference to it for as long
// as it lives.
class HostDispatch : public Dispatch {
 public:
  explicit HostDispatch(IDispatch* dispatch);
  ~HostDispatch() override;
  HostDispatch(const HostDispatch&) = delete;
  HostDispatch& operator=(const HostDispatch&) = delete;

  DispId GetIdOfName(std::string_view name) const override;
  CallResult Invoke(DispId id, CallKind kind, std::span<const Variant> args) override;

  IDispatch* get() const { return dispatch_; }

 private:
  IDispatch* dispatch_;
  IDispatchEx* dispatch_ex_ = nullptr;  // when the object has it
};

// A dispatch argument or result as our Dispatch: ours unwrapped, anybody
// else's in a HostDispatch; null for null.
DispatchPtr FromComDispatch(IDispatch* dispatch);
// Our Dispatch as an IDispatch with one reference for the receiver: a
// HostDispatch gives back what it wraps. Null for null or out of memory.
IDispatch* ToComDispatch(const DispatchPtr& object);

}  // namespace automation::com
