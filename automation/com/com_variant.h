#pragma once
// VARIANT <-> Variant. Strings become BSTRs, int32 VT_I4, bool the automation
// boolean (VARIANT_TRUE is -1), dispatch objects, nodes and node lists
// IDispatch objects. Numbers of any integer width that fit 32 bits arrive as
// int32; 64-bit ones as an Address (only an address needs 64 bits here).
// By-reference arguments are read through their reference, and an argument
// the caller left out (VT_ERROR DISP_E_PARAMNOTFOUND) is an empty variant.

#include <ole2.h>
#include <windows.h>

#include "host/variant.h"

namespace automation::com {

// S_OK, or DISP_E_TYPEMISMATCH for a type no member takes.
HRESULT FromComVariant(const VARIANT& in, Variant* out);
// Fills `out` (which the caller clears with VariantClear). E_OUTOFMEMORY
// when a BSTR or an object could not be made.
HRESULT ToComVariant(const Variant& in, VARIANT* out);

}  // namespace automation::com
