#include "outside/tok_string.h"

namespace outside {

CTokString::CTokString(std::string_view text, std::string_view separators, char quote) {
  std::string token;
  bool inToken = false;  // a quoted empty text is a token too
  bool inQuote = false;
  for (char c : text) {
    if (quote != 0 && c == quote) {
      inQuote = !inQuote;
      inToken = true;
    } else if (!inQuote && separators.find(c) != std::string_view::npos) {
      if (inToken) m_toks.push_back(std::move(token));
      token.clear();
      inToken = false;
    } else {
      token += c;
      inToken = true;
    }
  }
  if (inToken) m_toks.push_back(std::move(token));
}

const std::string& CTokString::operator[](int i) const {
  static const std::string kEmpty;
  return (i >= 0 && i < NumToks()) ? m_toks[i] : kEmpty;
}

}  // namespace outside
