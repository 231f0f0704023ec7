#include "base/result.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(FormatProblem, LeavesOutWhatIsNotKnown) {
  struct Case {
    Where where;
    const char* text;
  } cases[] = {
      {{"a.xml", 3, 7}, "a.xml:3:7: bad"}, {{"a.xml", 3, 0}, "a.xml:3: bad"},
      {{"a.xml", 0, 7}, "a.xml: bad"},  // a column without a line says nothing
      {{"a.xml", 0, 0}, "a.xml: bad"},     {{"", 3, 7}, "bad"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatProblem(c.where, "bad"), c.text);
}

TEST(PlaceOf, LineAndColumnFromOne) {
  const std::string text = "ab\ncd\n\nx";
  struct Case {
    std::ptrdiff_t offset;
    int line, column;
  } cases[] = {
      {0, 1, 1},   {2, 1, 3},                        // the line feed itself ends line 1
      {3, 2, 1},   {6, 3, 1}, {7, 4, 1}, {8, 4, 2},  // the end of the text
      {100, 4, 2},                                   // past the end
      {-5, 1, 1},
  };
  for (const Case& c : cases) {
    const Where where = PlaceOf("t.xml", text, c.offset);
    EXPECT_EQ(where.file, "t.xml");
    EXPECT_EQ(where.line, c.line) << c.offset;
    EXPECT_EQ(where.column, c.column) << c.offset;
  }
}

TEST(Result, MessageOnlyWhenFailed) {
  Result result;
  result.ok = true;
  EXPECT_TRUE(result);
  EXPECT_EQ(result.Message(), "");
  result.Fail({"cfg.xml", 2, 0}, "no <root>");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.Message(), "cfg.xml:2: no <root>");
}

}  // namespace
}  // namespace base
