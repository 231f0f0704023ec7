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
  Fields fields;
  for (const Case& c : cases) {
    ASSERT_TRUE(SplitRecordLine(c.line, "\t \"", &fields)) << c.line;
    EXPECT_EQ(fields, c.fields) << c.line;
  }
}

TEST(RecordLineTest, UnclosedQuote) {
  Fields fields;
  const base::Result split = SplitRecordLine("1 \"a \"\"", "\t \"", &fields);
  EXPECT_FALSE(split);
  EXPECT_EQ(split.what, "unterminated quoted field");
  EXPECT_EQ(split.where.column, 3);
}

TEST(RecordLineTest, WithoutQuoteInTheSeparatorsQuotesAreText) {
  Fields fields;
  ASSERT_TRUE(SplitRecordLine("\"a b\"", " ", &fields));
  EXPECT_EQ(fields, (Fields{"\"a", "b\""}));
}

}  // namespace

}  // namespace outside
