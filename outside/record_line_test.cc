/*
 * Checks the splitter on plain, quoted and mixed fields, on a quote left open, and with separators
 * that do not include the quote.
 */
#include "outside/record_line.h"

#include <gtest/gtest.h>

namespace outside {

namespace {

using Fields = std::vector<std::string>;

TEST(RecordLineTest, SplitsFields) {
  struct Case {
    const char* line;
    Fields fields;
  };
  const Case cases[] = {
      {"1\t\t2   x", {"1", "2", "x"}},
      {"\"a b\" \"\" c", {"a b", "", "c"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"ab\"cd\"", {"ab", "cd"}},
      {"\"ab\"cd", {"ab", "cd"}},
      {"", {}},
  };
  // Shared by all cases, so the empty line at the end also shows that old fields are cleared.
  Fields fields;
  std::string reason;
  for (const Case& c : cases) {
    ASSERT_TRUE(SplitRecordLine(c.line, "\t \"", &fields, &reason)) << c.line;
    EXPECT_EQ(fields, c.fields) << c.line;
  }
}

TEST(RecordLineTest, UnclosedQuote) {
  Fields fields;
  std::string reason;
  int column = 0;
  // The quote at index 2 opens the field, hence column 3. The two quotes at the end stand for one
  // quote character, so nothing closes it.
  EXPECT_FALSE(SplitRecordLine("1 \"a \"\"", "\t \"", &fields, &reason, &column));
  EXPECT_EQ(reason, "unterminated quoted field");
  EXPECT_EQ(column, 3);
}

TEST(RecordLineTest, WithoutQuoteInTheSeparatorsQuotesAreText) {
  Fields fields;
  std::string reason;
  ASSERT_TRUE(SplitRecordLine("\"a b\"", " ", &fields, &reason));
  // Only the blank separates here, so it splits the text between the quotes too.
  EXPECT_EQ(fields, (Fields{"\"a", "b\""}));
}

}  // namespace

}  // namespace outside
