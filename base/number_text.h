// Numbers written as text: the strict forms a number field must have, and
// the lenient "number at the start of a text" reading used for texts that
// hold numbers (type strings, menu lists, limit references).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace base {

// An optional sign and decimal digits, in the 32-bit range, nothing else.
// `out_of_range` (when given) tells a well-formed number that does not fit.
std::optional<int32_t> ParseInt32(std::string_view text, bool* out_of_range = nullptr);
// Digits with optional fraction and exponent, "." as decimal point, an
// optional sign, finite; nothing else.
std::optional<double> ParseReal(std::string_view text, bool* out_of_range = nullptr);

// The integer at the start of `text` after leading blanks (sign and digits);
// 0 when there is none; saturated to the 32-bit range.
int32_t LeadingInt(std::string_view text);
// Like LeadingInt, but nullopt when no digits follow the optional sign.
std::optional<int32_t> LeadingIntIfAny(std::string_view text);
// The decimal number at the start of `text` after leading blanks; 0 when
// there is none.
double LeadingReal(std::string_view text);

}  // namespace base
