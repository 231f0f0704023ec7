// Splits a text into tokens at any of a set of separator characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace outside {

class CTokString {
 public:
  // Runs of separators delimit tokens; leading and trailing separators give
  // no empty tokens ("3..4." has the tokens "3" and "4"). Text between two
  // `quote` characters is not split and loses the quotes; quote 0 means none.
  CTokString(std::string_view text, std::string_view separators, char quote = 0);

  int NumToks() const { return static_cast<int>(m_toks.size()); }
  // Token `i`, or the empty text when `i` is outside 0 .. NumToks() - 1.
  const std::string& operator[](int i) const;

 private:
  std::vector<std::string> m_toks;
};

}  // namespace outside
