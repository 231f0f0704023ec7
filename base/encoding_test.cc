/*
 * Checks the decoding of single bytes, the repair of broken UTF-8 and the cut at a byte limit
 * against literal byte strings.
 */
#include "base/encoding.h"

#include <gtest/gtest.h>

namespace base {

namespace {

TEST(EncodingTest, Windows1252ToUtf8) {
  EXPECT_EQ(ToUtf8("plain"), "plain");
  // The literal is split because a hex escape takes every hex digit that follows: "\xB0C" would be
  // one escape too large for a char.
  EXPECT_EQ(ToUtf8("\xB0"
                   "C"),
            "\xC2\xB0"
            "C");                                     // degree sign
  EXPECT_EQ(ToUtf8("\x80"), "\xE2\x82\xAC");          // euro sign
  EXPECT_EQ(ToUtf8("\x9F\xFF"), "\xC5\xB8\xC3\xBF");  // Y diaeresis, y diaeresis
  EXPECT_EQ(ToUtf8("\x81"), "\xC2\x81");              // unassigned keeps its number
}

TEST(EncodingTest, Utf8IsCheckedAndRepaired) {
  EXPECT_EQ(ToUtf8("\xC2\xB0"
                   "C",
                   true),
            "\xC2\xB0"
            "C");
  EXPECT_EQ(ToUtf8("\xF0\x9F\x98\x80", true), "\xF0\x9F\x98\x80");
  // In order: a continuation byte alone, a lead byte without its continuation, an overlong '/',
  // the surrogate U+D800, and a value above U+10FFFF.
  const char* bad[] = {"\xB0", "\xC2", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80"};
  for (const char* text : bad) {
    std::string out = ToUtf8(text, true);
    EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos) << out;
    EXPECT_EQ(ToUtf8(out, true), out);  // the repaired text is valid
  }
}

TEST(EncodingTest, CutLengthKeepsCharactersWhole) {
  EXPECT_EQ(Utf8CutLength("abc", 5), 3u);
  EXPECT_EQ(Utf8CutLength("ab\xC2\xB0", 3), 2u);
  EXPECT_EQ(Utf8CutLength("ab\xC2\xB0", 4), 4u);
  // Byte 5 falls inside the second three-byte character, so the cut moves back to 3.
  EXPECT_EQ(Utf8CutLength("\xE2\x82\xAC\xE2\x82\xAC", 5), 3u);
  EXPECT_EQ(Utf8CutLength("abc", 0), 0u);
}

}  // namespace

}  // namespace base
