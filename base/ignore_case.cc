/*
 * Folds by a plain range test on each byte, so bytes of multi-byte UTF-8 characters pass through
 * unchanged.
 */
#include "base/ignore_case.h"

#include <algorithm>

namespace base {

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = ToLowerAscii(c);
  return lower;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Given both ends, std::equal reports texts of different length as unequal: "ab" does not match
  // "ABC".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

}  // namespace base
