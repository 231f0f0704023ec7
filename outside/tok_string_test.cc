/*
 * Runs a table of texts through the splitter and compares all tokens, then reads just outside both
 * ends of the list.
 */
#include "outside/tok_string.h"

#include <gtest/gtest.h>

#include <vector>

namespace outside {

namespace {

TEST(TokStringTest, Splits) {
  struct Case {
    const char* text;
    const char* separators;
    char quote;
    std::vector<std::string> tokens;
  };
  // In the last case the quoted dot does not split, and the quoted empty text still counts as a
  // third token.
  const Case cases[] = {
      {"20.16", ".", 0, {"20", "16"}},
      {"3", ".", 0, {"3"}},
      {"", ".", 0, {}},
      {"..3..4.", ".", 0, {"3", "4"}},
      {"a,b;c", ",;", 0, {"a", "b", "c"}},
      {"x.'a.b'.''", ".", '\'', {"x", "a.b", ""}},
  };
  for (const Case& c : cases) {
    CTokString toks(c.text, c.separators, c.quote);
    std::vector<std::string> got;
    for (int i = 0; i < toks.NumToks(); ++i) got.push_back(toks[i]);
    EXPECT_EQ(got, c.tokens) << c.text;
    // NumToks() is one past the last index, so this and -1 have to give the empty text.
    EXPECT_EQ(toks[toks.NumToks()], "");
    EXPECT_EQ(toks[-1], "");
  }
}

}  // namespace

}  // namespace outside
