#pragma once
// Calls on an IDispatch as a COM client makes them, for the tests of the COM
// servers (Windows build only).

#include <ole2.h>
#include <windows.h>

#include <span>
#include <string>

namespace testkit {

// A VARIANT that clears what it holds when it goes.
struct ComVariant : VARIANT {
  ComVariant() { VariantInit(this); }
  ~ComVariant() { VariantClear(this); }
  ComVariant(const ComVariant&) = delete;
  ComVariant& operator=(const ComVariant&) = delete;
};

// A BSTR's text; a null BSTR is empty.
std::wstring BstrText(BSTR text);

// Invokes `id` with `args` given first to last (they stay the caller's); a
// property put passes its value as the named argument DISPID_PROPERTYPUT.
// `description` receives EXCEPINFO's text of a DISP_E_EXCEPTION, `arg_error`
// the index COM reports for a bad argument; both may be null.
HRESULT InvokeDispatch(IDispatch* object, DISPID id, WORD flags, std::span<const VARIANT> args,
                       VARIANT* result, std::wstring* description = nullptr,
                       UINT* arg_error = nullptr);

}  // namespace testkit
