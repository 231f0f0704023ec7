/*
 * Checks field conversion on a small record with one member of each kind: values written as text
 * are read back, over-long text is cut, and bad indexes or numbers are refused with an exact
 * message. Each test binds its own object to the shared kFields table.
 */
#include "outside/memo_db.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace outside {

namespace {

struct Rec {
  int32_t num;
  double real;
  char text[4];
  char list[8];
};

// The widths must match the array sizes in Rec: SetField fills a text up to its width, so a larger
// one would write past the member.
const MEMODB_REC kFields[] = {
    {"num", MDB_INT, 0, offsetof(Rec, num)},
    {"real", MDB_REAL, 0, offsetof(Rec, real)},
    {"text", MDB_STRING, 4, offsetof(Rec, text)},
    {"list", MDB_TEXT, 8, offsetof(Rec, list)},
};

TEST(MemoDbTest, ConvertsFieldsBothWays) {
  CMemoDb memo;
  memo.Init(kFields, 4);
  Rec rec{};
  std::string reason;
  ASSERT_TRUE(memo.SetField("-12", &rec, 0, false, &reason)) << reason;
  ASSERT_TRUE(memo.SetField("0.1", &rec, 1, false, &reason)) << reason;
  ASSERT_TRUE(memo.SetField("abcdef", &rec, 2, false, &reason)) << reason;
  ASSERT_TRUE(memo.SetField("3.31.4", &rec, 3, false, &reason)) << reason;
  EXPECT_EQ(memo.GetString(&rec, 0), "-12");
  EXPECT_EQ(memo.GetString(&rec, 1), "0.1");
  // Width 4 leaves room for three characters and the zero.
  EXPECT_EQ(memo.GetString(&rec, 2), "abc");
  EXPECT_EQ(memo.GetString(&rec, 3), "3.31.4");
  EXPECT_EQ(memo.GetString(&rec, 4), "");
  // A shorter text clears what a longer one left behind.
  ASSERT_TRUE(memo.SetField("x", &rec, 2, false, &reason));
  EXPECT_EQ(rec.text[1], '\0');
  EXPECT_EQ(rec.text[2], '\0');
}

TEST(MemoDbTest, DescribesFieldsAndRefusesUnknownOnes) {
  CMemoDb memo;
  memo.Init(kFields, 3);  // binds a prefix of the table
  EXPECT_EQ(memo.NumFields(), 3);
  EXPECT_EQ(memo.FieldType(1), MDB_REAL);
  EXPECT_EQ(memo.FieldType(3), MDB_NONE);
  EXPECT_STREQ(memo.FieldName(2), "text");
  EXPECT_STREQ(memo.FieldName(-1), "");
  Rec rec{};
  std::string reason;
  // Row 3 exists in kFields but lies outside the three bound rows, so it is refused like any
  // unknown index.
  EXPECT_FALSE(memo.SetField("1", &rec, 3, false, &reason));
  EXPECT_EQ(reason, "field 4: no such field");
  // All 60 digits are well formed, so the complaint is about range, and the quoted text stops
  // after 40.
  EXPECT_FALSE(memo.SetField(std::string(60, '7'), &rec, 0, false, &reason));
  EXPECT_EQ(reason, "field 1 (num): integer out of range, got \"" + std::string(40, '7') + "...\"");
}

TEST(MemoSortTest, KeepsTheBoundTable) {
  CMemoSort sort;
  sort.Init(kFields, 2);
  EXPECT_EQ(sort.Table(), kFields);
  EXPECT_EQ(sort.NumFields(), 2);
}

}  // namespace

}  // namespace outside
