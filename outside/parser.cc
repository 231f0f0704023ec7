/*
 * Splits a text into tokens in one pass from left to right. At each position it tries escape,
 * quote, comment, separator and separator token, in that order; any other character joins the
 * current token. Parse starts by emptying the tokens and the error of the previous run, and Token
 * and IsKeyword then read its result. Separator tokens must be added before the Parse call that
 * should know them.
 */
#include "outside/parser.h"

#include <algorithm>

namespace outside {

CParser::CParser(std::string_view separators, char comment, char quote, char escape,
                 std::vector<std::string> keywords)
    : m_separators(separators),
      m_comment(comment),
      m_quote(quote),
      m_escape(escape),
      m_keywords(std::move(keywords)) {}

void CParser::AddTokSep(std::string_view text) {
  // An empty separator token would match everywhere and advance by nothing, so Parse would never
  // end.
  if (text.empty()) return;
  m_tokSeps.emplace_back(text);
  // Longest first, so that matching takes the longest separator token.
  std::stable_sort(m_tokSeps.begin(), m_tokSeps.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

bool CParser::Parse(std::string_view text) {
  m_tokens.clear();
  m_strError.clear();
  std::string token;
  bool in_token = false;
  // Tests in_token rather than the text, so that an empty pair of quotes still yields an empty
  // token.
  auto flush = [&] {
    if (in_token) m_tokens.push_back(std::move(token));
    token.clear();
    in_token = false;
  };
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (m_escape != 0 && c == m_escape) {
      if (i + 1 == text.size()) {
        m_strError = "column " + std::to_string(i + 1) + ": escape character at the end";
        return false;  // the unfinished token is dropped
      }
      // Taken literally, so an escaped separator, quote or comment character stays in the token.
      token += text[i + 1];
      in_token = true;
      i += 2;
      continue;
    }
    if (m_quote != 0 && c == m_quote) {
      size_t start = i++;
      // A quoted part joins whatever touches it: with blank as separator, a"b c"d is the single
      // token ab cd.
      in_token = true;
      bool closed = false;
      while (i < text.size()) {
        if (m_escape != 0 && text[i] == m_escape && i + 1 < text.size()) {
          token += text[i + 1];
          i += 2;
        } else if (text[i] == m_quote) {
          ++i;
          closed = true;
          break;
        } else {
          token += text[i++];
        }
      }
      if (!closed) {
        m_strError = "column " + std::to_string(start + 1) + ": unterminated quote";
        return false;  // the unfinished token is dropped
      }
      continue;
    }
    // Comes after escapes and quotes, which can therefore hold the comment character; the token
    // before it is still flushed.
    if (m_comment != 0 && c == m_comment) break;
    // A run of separators yields no empty tokens.
    if (m_separators.find(c) != std::string::npos) {
      flush();
      ++i;
      continue;
    }
    auto sep = std::find_if(m_tokSeps.begin(), m_tokSeps.end(),
                            [&](const std::string& s) { return text.substr(i, s.size()) == s; });
    if (sep != m_tokSeps.end()) {
      flush();
      // Unlike a plain separator, this one is kept: with "<" and "<=" added, "a<=b" gives a, <=
      // and b.
      m_tokens.push_back(*sep);
      i += sep->size();
      continue;
    }
    token += c;
    in_token = true;
    ++i;
  }
  flush();
  return true;
}

const std::string& CParser::Token(int i) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kEmpty;
  return (i >= 0 && i < NumTokens()) ? m_tokens[i] : kEmpty;
}

bool CParser::IsKeyword(int i) const {
  if (i < 0 || i >= NumTokens()) return false;
  return std::find(m_keywords.begin(), m_keywords.end(), m_tokens[i]) != m_keywords.end();
}

}  // namespace outside
