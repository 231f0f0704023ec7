/*
 * Trims text, unifies path separators and formats numbers, each as a pure function returning a new
 * string.
 */
#include "par2ztt/text_util.h"

#include <cstdio>

namespace par2ztt {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

// Moves two bounds inwards and copies once: " a b\r\n" ends with begin 1 and end 4, giving "a b".
// Text of blanks only makes the bounds meet, giving an empty string.
std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string ToNativeSeparators(std::string text) {
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

std::string FormatInt(long long value) { return std::to_string(value); }

std::string FormatReal(double value) {
  // "%f" of a huge value needs up to 309 digits before the point.
  char buffer[400];
  // "%f" writes six decimals, so 0.5 becomes "0.500000".
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

}  // namespace par2ztt
