/*
 * Makes one late-bound COM call from plain C++ arguments and hands back the HRESULT, with the
 * error text as a wide string; the strings of a raised exception are freed here.
 */
#include <vector>

#include "testing/com_calls.h"

namespace testkit {

std::wstring BstrText(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : L""; }

HRESULT InvokeDispatch(IDispatch* object, DISPID id, WORD flags, std::span<const VARIANT> args,
                       VARIANT* result, std::wstring* description, UINT* arg_error) {
  // DISPPARAMS holds arguments last to first, so (a, b) goes in as {b, a}, and an index in
  // arg_error counts in that order. The copies are shallow and not cleared.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  EXCEPINFO exception{};
  UINT bad = 0;
  HRESULT hr = object->Invoke(id, IID{}, LOCALE_USER_DEFAULT, flags, &params, result, &exception,
                              arg_error ? arg_error : &bad);
  if (hr == DISP_E_EXCEPTION) {
    if (description) *description = BstrText(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }
  return hr;
}

}  // namespace testkit
