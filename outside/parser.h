// A small tokenizer: separator characters, separator tokens that are also
// delivered as tokens ("=" in "key=value"), a quote and an escape character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace outside {

class CParser {
 public:
  // `separators` split tokens and are dropped. From an unquoted, unescaped
  // `comment` character on, the rest of the text is ignored (0 = none).
  // Between two `quote` characters separators do not split and the quotes are
  // dropped; '' gives an empty token. `escape` takes the next character
  // literally, inside quotes too (0 = none). A token equal to one of
  // `keywords` is marked (IsKeyword).
  CParser(std::string_view separators, char comment = 0, char quote = 0, char escape = 0,
          std::vector<std::string> keywords = {});

  // A text that splits tokens and is also delivered as a token. The longest
  // registered separator token wins where several match.
  void AddTokSep(std::string_view text);

  // Tokenizes `text`, replacing the previous tokens. False when a quote is not
  // closed or the text ends in an escape character; Error() then says where
  // (e.g. "column 7: unterminated quote") and the complete tokens before the
  // fault remain.
  bool Parse(std::string_view text);

  int NumTokens() const { return static_cast<int>(m_tokens.size()); }
  // Token `i`, or the empty text when `i` is outside 0 .. NumTokens() - 1.
  const std::string& Token(int i) const;
  bool IsKeyword(int i) const;
  const std::string& Error() const { return m_strError; }

 private:
  std::string m_separators;
  char m_comment;
  char m_quote;
  char m_escape;
  std::vector<std::string> m_keywords;
  std::vector<std::string> m_tokSeps;
  std::vector<std::string> m_tokens;
  std::string m_strError;
};

}  // namespace outside
