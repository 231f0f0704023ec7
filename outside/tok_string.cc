/*
 * Splits a text in one pass, with one flag for being inside quotes and one for having a token to
 * store, so that runs of separators add nothing.
 */
#include "outside/tok_string.h"

namespace outside {

CTokString::CTokString(std::string_view text, std::string_view separators, char quote) {
  std::string token;
  bool in_token = false;  // a quoted empty text is a token too
  bool in_quote = false;
  for (char c : text) {
    if (quote != 0 && c == quote) {
      in_quote = !in_quote;
      in_token = true;
    } else if (!in_quote && separators.find(c) != std::string_view::npos) {
      // The moved-from string has no defined content, so it is cleared before it is used again.
      if (in_token) m_toks.push_back(std::move(token));
      token.clear();
      in_token = false;
    } else {
      token += c;
      in_token = true;
    }
  }
  // Stores a last token that no separator follows, also when its quote was never closed.
  if (in_token) m_toks.push_back(std::move(token));
}

const std::string& CTokString::operator[](int i) const {
  static const std::string kEmpty;
  return (i >= 0 && i < NumToks()) ? m_toks[i] : kEmpty;
}

}  // namespace outside
