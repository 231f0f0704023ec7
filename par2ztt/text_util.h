// Small text helpers shared by the converter's pieces.
#pragma once

#include <string>
#include <string_view>

namespace par2ztt {

// Leading and trailing blanks, tabs and line ends removed.
std::string Trim(std::string_view text);

// Folder names written in configuration files may use "\" as on the
// platform the files come from; here "/" separates.
std::string ToNativeSeparators(std::string text);

// "%d" and "%f" as the template format writes numbers.
std::string FormatInt(long long value);
std::string FormatReal(double value);

}  // namespace par2ztt
