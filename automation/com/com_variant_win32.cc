#include <cmath>
#include <cstdint>
#include <limits>

#include "automation/com/com_dispatch.h"
#include "automation/com/com_string.h"
#include "automation/com/com_variant.h"
#include "automation/com/xml_dom.h"

namespace automation::com {

namespace {

bool FitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

// `value` is the VARIANT's own data or what its reference points to.
HRESULT FromValue(VARTYPE type, const void* value, Variant* out) {
  auto as = [value](auto sample) { return *static_cast<const decltype(sample)*>(value); };
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
      *out = Variant();
      return S_OK;
    case VT_ERROR:
      // A left-out optional argument; any other error code is no value.
      if (as(SCODE{}) != DISP_E_PARAMNOTFOUND) return DISP_E_TYPEMISMATCH;
      *out = Variant();
      return S_OK;
    case VT_BOOL:
      *out = Variant(as(VARIANT_BOOL{}) != VARIANT_FALSE);
      return S_OK;
    case VT_BSTR:
      *out = Variant(FromBstr(as(BSTR{})));
      return S_OK;
    case VT_I1:
      *out = Variant(static_cast<std::int32_t>(as(CHAR{})));
      return S_OK;
    case VT_UI1:
      *out = Variant(static_cast<std::int32_t>(as(BYTE{})));
      return S_OK;
    case VT_I2:
      *out = Variant(static_cast<std::int32_t>(as(SHORT{})));
      return S_OK;
    case VT_UI2:
      *out = Variant(static_cast<std::int32_t>(as(USHORT{})));
      return S_OK;
    case VT_I4:
    case VT_INT:
      *out = Variant(static_cast<std::int32_t>(as(LONG{})));
      return S_OK;
    case VT_UI4:
    case VT_UINT:
      // Unsigned 32-bit parameters (masks, commands) keep their bits.
      *out = Variant(static_cast<std::int32_t>(as(ULONG{})));
      return S_OK;
    case VT_I8:
    case VT_UI8: {
      // The width of an address in a 64-bit process.
      std::uint64_t bits = as(ULONGLONG{});
      *out = Variant(Address{static_cast<std::uintptr_t>(bits)});
      return S_OK;
    }
    case VT_R4:
    case VT_R8: {
      // Script arithmetic may give a whole number as a double.
      double number = type == VT_R4 ? as(FLOAT{}) : as(DOUBLE{});
      if (std::trunc(number) != number || !FitsInt32(static_cast<std::int64_t>(number))) {
        return DISP_E_TYPEMISMATCH;
      }
      *out = Variant(static_cast<std::int32_t>(number));
      return S_OK;
    }
    case VT_DISPATCH:
      *out = Variant(FromComDispatch(as(static_cast<IDispatch*>(nullptr))));
      return S_OK;
    case VT_UNKNOWN: {
      IUnknown* unknown = as(static_cast<IUnknown*>(nullptr));
      if (!unknown) {
        *out = Variant();
        return S_OK;
      }
      IDispatch* dispatch = nullptr;
      if (FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
        return DISP_E_TYPEMISMATCH;
      }
      *out = Variant(FromComDispatch(dispatch));
      dispatch->Release();
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

}  // namespace

HRESULT FromComVariant(const VARIANT& in, Variant* out) {
  VARTYPE type = V_VT(&in);
  if (type == (VT_BYREF | VT_VARIANT)) {
    if (!V_VARIANTREF(&in)) return DISP_E_TYPEMISMATCH;
    return FromComVariant(*V_VARIANTREF(&in), out);
  }
  if (type & VT_BYREF) {
    if (!V_BYREF(&in)) return DISP_E_TYPEMISMATCH;
    return FromValue(static_cast<VARTYPE>(type & ~VT_BYREF), V_BYREF(&in), out);
  }
  if (type & (VT_ARRAY | VT_VECTOR)) return DISP_E_TYPEMISMATCH;
  return FromValue(type, &in.bVal, out);
}

HRESULT ToComVariant(const Variant& in, VARIANT* out) {
  VariantInit(out);
  switch (in.type()) {
    case VariantType::kEmpty:
      return S_OK;
    case VariantType::kBool:
      V_VT(out) = VT_BOOL;
      V_BOOL(out) = *in.Get<bool>() ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case VariantType::kInt32:
      V_VT(out) = VT_I4;
      V_I4(out) = *in.Get<std::int32_t>();
      return S_OK;
    case VariantType::kAddress:
      V_VT(out) = VT_UINT_PTR;
      V_UINT_PTR(out) = in.Get<Address>()->value;
      return S_OK;
    case VariantType::kString: {
      BSTR text = NewBstr(*in.Get<std::string>());
      if (!text) return E_OUTOFMEMORY;
      V_VT(out) = VT_BSTR;
      V_BSTR(out) = text;
      return S_OK;
    }
    case VariantType::kDispatch:
    case VariantType::kNode:
    case VariantType::kNodeList: {
      IDispatch* dispatch = nullptr;
      if (const DispatchPtr* object = in.Get<DispatchPtr>()) dispatch = ToComDispatch(*object);
      if (const Node* node = in.Get<Node>()) dispatch = NewNodeObject(*node);
      if (const NodeList* list = in.Get<NodeList>()) dispatch = NewNodeListObject(*list);
      if (!dispatch) return E_OUTOFMEMORY;
      V_VT(out) = VT_DISPATCH;
      V_DISPATCH(out) = dispatch;
      return S_OK;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

}  // namespace automation::com
