/*
 * Reads integers and reals from text in two ways: a strict one that takes the whole text or yields
 * nullopt, and a lenient one that skips blanks and reads the number at the front. Both real
 * readers first let RealPrefixLength settle the grammar, then hand ConvertReal a text it may
 * assume to be well formed. The integer readers accumulate in 64 bits and compare with the 32-bit
 * range afterwards.
 */
#include "base/number_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace base {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number (sign, digits, fraction, exponent) at the
// start of `text`; 0 when there is none.
size_t RealPrefixLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so ".5" and "3." pass while "." and "-" do
  // not.
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent is scanned with its own index and taken only if it has digits: "1ex" gives
    // length 1, "1e3x" gives 3.
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    size_t exp_digits = 0;
    while (j < text.size() && IsDigit(text[j])) ++j, ++exp_digits;
    if (exp_digits > 0) i = j;
  }
  return i;
}

// Power of ten of the first non-zero digit of a well-formed, non-zero number
// ("0.05e3" gives 1): negative for magnitudes below 1, whatever the spelling.
int64_t DecimalMagnitude(std::string_view number) {
  size_t e = number.find_first_of("eE");
  std::string_view mantissa = number.substr(0, e);
  if (!mantissa.empty() && mantissa[0] == '-') mantissa.remove_prefix(1);
  size_t point = std::min(mantissa.find('.'), mantissa.size());
  size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return std::numeric_limits<int32_t>::min();  // zero
  // For "0.05" the point is at 1 and the first non-zero digit at 3, giving -2; for "120" they are
  // at 3 and 0, giving 2.
  int64_t magnitude = first < point ? static_cast<int64_t>(point - first - 1)
                                    : -static_cast<int64_t>(first - point);
  if (e != std::string_view::npos) {
    std::string_view exponent = number.substr(e + 1);
    bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.remove_prefix(1);
    int64_t value = 0;
    // The cap keeps a very long exponent from overflowing the 64-bit value.
    for (char c : exponent) value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{1} << 40);
    magnitude += negative ? -value : value;
  }
  return magnitude;
}

// Converts a well-formed number (as RealPrefixLength accepts it).
double ConvertReal(std::string_view number, bool* out_of_range) {
  // from_chars does not accept a leading plus sign.
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports both overflow and underflow; underflow is a tiny 0.
    bool tiny = DecimalMagnitude(number) < 0;
    // Written only on a range error, so the caller must set the flag beforehand.
    if (out_of_range) *out_of_range = !tiny;
    if (tiny) return 0.0;
    return number[0] == '-' ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
  }
  return value;
}

std::string_view SkipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return text.substr(i);
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text, bool* out_of_range) {
  if (out_of_range) *out_of_range = false;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return std::nullopt;
  // Every character is checked before any is converted, so "99999999999x" is malformed rather than
  // out of range.
  for (size_t j = i; j < text.size(); ++j) {
    if (!IsDigit(text[j])) return std::nullopt;
  }
  int64_t value = 0;
  for (size_t j = i; j < text.size(); ++j) {
    value = value * 10 + (text[j] - '0');
    if (value > int64_t{1} << 32) break;  // far enough to know it does not fit
  }
  if (text[0] == '-') value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    if (out_of_range) *out_of_range = true;
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

std::optional<double> ParseReal(std::string_view text, bool* out_of_range) {
  if (out_of_range) *out_of_range = false;
  if (text.empty() || RealPrefixLength(text) != text.size()) return std::nullopt;
  bool overflow = false;
  double value = ConvertReal(text, &overflow);
  if (overflow) {
    if (out_of_range) *out_of_range = true;
    return std::nullopt;
  }
  return value;
}

std::optional<int32_t> LeadingIntIfAny(std::string_view text) {
  text = SkipBlanks(text);
  size_t i = 0;
  bool negative = false;
  // The increment consumes either sign; only a minus sets the flag.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping in each round lets the loop run over any number of digits without overflow. The
    // clamped value still lies outside the 32-bit range with either sign, so the checks after the
    // loop saturate it.
    if (value > int64_t{1} << 32) value = int64_t{1} << 32;  // saturate below
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t LeadingInt(std::string_view text) { return LeadingIntIfAny(text).value_or(0); }

double LeadingReal(std::string_view text) {
  text = SkipBlanks(text);
  size_t n = RealPrefixLength(text);
  if (n == 0) return 0;
  // Without a flag to report overflow, "1e999" comes back as infinity.
  return ConvertReal(text.substr(0, n), nullptr);
}

}  // namespace base
