/*
 * Checks CParser through its public interface: a text goes into Parse and the resulting tokens,
 * keyword marks and error text are compared. One parser serves several texts in a row, so the
 * tests also rely on Parse dropping the tokens and the error of the call before.
 */
#include "outside/parser.h"

#include <gtest/gtest.h>

#include <vector>

namespace outside {

namespace {

std::vector<std::string> Tokens(const CParser& p) {
  std::vector<std::string> out;
  for (int i = 0; i < p.NumTokens(); ++i) out.push_back(p.Token(i));
  return out;
}

using Toks = std::vector<std::string>;

TEST(ParserTest, SplitsWithSeparatorTokensQuotesAndEscapes) {
  struct Case {
    const char* text;
    Toks tokens;
  };
  const Case cases[] = {
      {"OnWrite=f1 access=3", {"OnWrite", "=", "f1", "access", "=", "3"}},
      {"  OnWrite  =  f1  ", {"OnWrite", "=", "f1"}},
      {"a='x y' b=''", {"a", "=", "x y", "b", "=", ""}},
      {"a=\\'x b=c\\=d", {"a", "=", "'x", "b", "=", "c=d"}},
      {"a='it\\'s'", {"a", "=", "it's"}},
      {"a=b==c", {"a", "=", "b", "==", "c"}},
      {"", {}},
  };
  CParser parser(" ", 0, '\'', '\\');
  parser.AddTokSep("=");
  // Both "=" and "==" are registered so that "a=b==c" shows the longer one winning: "==" arrives
  // as one token, not as two "=".
  parser.AddTokSep("==");
  for (const Case& c : cases) {
    EXPECT_TRUE(parser.Parse(c.text)) << c.text;
    EXPECT_EQ(Tokens(parser), c.tokens) << c.text;
  }
  EXPECT_EQ(parser.Token(99), "");
}

TEST(ParserTest, ReportsUnclosedQuotesAndTrailingEscapes) {
  CParser parser(" ", 0, '\'', '\\');
  parser.AddTokSep("=");
  EXPECT_FALSE(parser.Parse("a=b c='open"));
  EXPECT_EQ(parser.Error(), "column 7: unterminated quote");
  // The blank ended "c" and "=" is complete by itself, so both stay; the text after the quote at
  // column 7 (counted from 1) is no token.
  EXPECT_EQ(Tokens(parser), (Toks{"a", "=", "b", "c", "="}));
  EXPECT_FALSE(parser.Parse("a=b\\"));
  EXPECT_EQ(parser.Error(), "column 4: escape character at the end");
  // "b" is missing because its token was still open when the escape at column 4 found nothing to
  // take.
  EXPECT_EQ(Tokens(parser), (Toks{"a", "="}));
  EXPECT_TRUE(parser.Parse("x"));
  EXPECT_EQ(parser.Error(), "");
}

TEST(ParserTest, CommentsAndKeywords) {
  CParser parser(" \t", '#', '"', 0, {"if", "then"});
  // The first "#" stands between quotes and is text; the second starts the comment.
  ASSERT_TRUE(parser.Parse("if x then \"#y\" # rest"));
  EXPECT_EQ(Tokens(parser), (Toks{"if", "x", "then", "#y"}));
  EXPECT_TRUE(parser.IsKeyword(0));
  EXPECT_FALSE(parser.IsKeyword(1));
  EXPECT_FALSE(parser.IsKeyword(9));
}

}  // namespace

}  // namespace outside
