#pragma once
// Texts across the COM boundary: our strings are UTF-8, COM's are UTF-16
// BSTRs. A null BSTR is an empty text.

#include <ole2.h>
#include <windows.h>

#include <string>
#include <string_view>

namespace automation::com {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// A new BSTR the receiver frees with SysFreeString; null only when memory ran out.
BSTR NewBstr(std::string_view text);
std::string FromBstr(BSTR text);

}  // namespace automation::com
