#include "outside/text_db.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/process_id.h"
#include "testing/scratch_dir.h"
#include "testing/system.h"

namespace outside {

namespace {

using namespace std::string_literals;

// A small database over one record kind: REC (num, real, text) with one
// required field, and TXT (a single text of width 6).
struct Rec {
  // The field table below addresses these members by offset, so a change of type or width here has
  // to be made there as well.
  int32_t num;
  double real;
  char text[6];
};

const MEMODB_REC kRecFields[] = {
    {"num", MDB_INT, 0, offsetof(Rec, num)},
    {"real", MDB_REAL, 0, offsetof(Rec, real)},
    {"text", MDB_STRING, 6, offsetof(Rec, text)},
};

// Fields are collected in `cur`, and AddRec() appends a copy of it. Pointers from RecPtr() lead
// into the vector, so they hold only until it grows.
class RecSection : public CRecDefIntf {
 public:
  explicit RecSection(int fields) {
    // Only the first `fields` rows of the table are used, so the number must not exceed its three
    // rows.
    m_memo.Init(kRecFields, fields);
    m_nFields = fields;
  }
  void* RecPtr(int i) override { return i >= 0 && i < NumRecs() ? &recs[i] : nullptr; }
  bool SetField(int i, std::string_view text, std::string* reason) override {
    return m_memo.SetField(text, &cur, i, m_bUtf8, reason);
  }
  int NumRecs() const override { return static_cast<int>(recs.size()); }
  void AddRec() override { recs.push_back(cur); }
  // All bytes zero means 0, 0.0 and an empty text, which is what a left-out field reads as.
  void Clean() override { std::memset(&cur, 0, sizeof cur); }

  std::vector<Rec> recs;
  Rec cur{};

 private:
  CMemoDb m_memo;
};

class SmallDb : public CTextDb {
 public:
  explicit SmallDb(int required = 1) : required_(required) {}
  // Does not clear the records, so a second Load() would append to those of the first. Each test
  // loads a SmallDb only once.
  void Init() override {
    m_strCommentMarker = ";";
    m_strSeparators = "\t \"";
    // Points to members of this object, and the order fixes the indexes: REC is 0 and TXT is 1.
    m_recDefs = {&rec, &txt};
    m_nRecTypes = 2;
    rec.SetKeyword("REC");
    rec.SetNumRqFields(required_);
    txt.SetKeyword("TXT");
    txt.SetNumRqFields(1);
  }
  RecSection rec{3};
  // Has the same three fields as REC, which is why the TXT record in the first test starts with
  // two zeros.
  RecSection txt{3};

 private:
  int required_;
};

class TextDbTest : public ::testing::Test {
 protected:
  // Repeated calls replace the same file, whose name has to match path_ for the error texts to
  // compare equal.
  std::string Write(const std::string& bytes) { return scratch_.Write("t.par", bytes); }
  testkit::ScratchDir scratch_;
  std::filesystem::path dir_ = scratch_.path();
  std::filesystem::path path_ = dir_ / "t.par";
};

TEST_F(TextDbTest, ReadsSectionsRecordsAndQuotedFields) {
  SmallDb db;
  // Mixes line ends, blank lines, indented comments and headers, and runs of tabs. The doubled
  // quote inside the quoted field stands for one quote character, REC appears twice, and the last
  // line has no newline.
  ASSERT_NE(db.Load(Write("; comment\r\n"
                          "\r\n"
                          "  [REC]  \r\n"
                          "1 2.5 abc\r\n"
                          "\t ; indented comment\n"
                          "-2\t\t-1e3  \"a \"\"b\"\n"
                          "[TXT]\n"
                          "0 0 \"\"\n"
                          "[REC]\n"
                          "+7")),
            0)
      << db.LastError();
  // Two records come from the first REC block and one from the second, in file order.
  ASSERT_EQ(db.rec.recs.size(), 3u);
  EXPECT_EQ(db.rec.recs[0].num, 1);
  EXPECT_EQ(db.rec.recs[0].real, 2.5);
  EXPECT_STREQ(db.rec.recs[0].text, "abc");
  EXPECT_EQ(db.rec.recs[1].num, -2);
  EXPECT_EQ(db.rec.recs[1].real, -1000.0);
  EXPECT_STREQ(db.rec.recs[1].text, "a \"b");
  // A record that leaves fields out gets zeros and empty texts.
  EXPECT_EQ(db.rec.recs[2].num, 7);
  EXPECT_EQ(db.rec.recs[2].real, 0.0);
  EXPECT_STREQ(db.rec.recs[2].text, "");
  ASSERT_EQ(db.txt.recs.size(), 1u);
  EXPECT_STREQ(db.txt.recs[0].text, "");
  EXPECT_EQ(db.FileName(), path_.string());
  EXPECT_EQ(db.LastError(), "");
  EXPECT_EQ(db.RecTypes(), 2);
  EXPECT_EQ(db.RecArr(1), &db.txt);
  EXPECT_EQ(db.RecArr(2), nullptr);
  EXPECT_EQ(db.RecArr(-1), nullptr);
  EXPECT_EQ(db.RecPtr(0, 2), &db.rec.recs[2]);
  EXPECT_EQ(db.RecPtr(0, 3), nullptr);
}

TEST_F(TextDbTest, QuoteInsideAFieldEndsIt) {
  SmallDb db;
  // No separators are needed around the quotes: 1"2"x splits into 1, 2 and x.
  ASSERT_NE(db.Load(Write("[REC]\n1\"2\"x\n")), 0) << db.LastError();
  ASSERT_EQ(db.rec.recs.size(), 1u);
  EXPECT_EQ(db.rec.recs[0].num, 1);
  EXPECT_EQ(db.rec.recs[0].real, 2.0);
  EXPECT_STREQ(db.rec.recs[0].text, "x");
}

TEST_F(TextDbTest, CutsLongTextsToWidthMinusOne) {
  SmallDb db;
  // The array of 6 keeps one byte for the terminator. The first text loses "fgh", while the second
  // fits its 5 bytes exactly.
  ASSERT_NE(db.Load(Write("[REC]\n1 0 abcdefgh\n2 0 abcde\n")), 0);
  EXPECT_STREQ(db.rec.recs[0].text, "abcde");
  EXPECT_STREQ(db.rec.recs[1].text, "abcde");
  EXPECT_FALSE(db.IsUtf8());
}

TEST_F(TextDbTest, CutsUtf8TextsAtCharacterBoundaries) {
  SmallDb db;
  // Width 6 leaves 5 bytes: "abc°" (5 bytes) fits, "abcd°" would need 6
  // and must not keep half of the degree sign.
  ASSERT_NE(db.Load(Write("\xEF\xBB\xBF[REC]\n1 0 abc\xC2\xB0x\n2 0 abcd\xC2\xB0\n")), 0)
      << db.LastError();
  EXPECT_TRUE(db.IsUtf8());
  // Three letters and the two bytes of the degree sign fill all 5 bytes, so only the "x" is
  // dropped.
  EXPECT_STREQ(db.rec.recs[0].text, "abc\xC2\xB0");
  EXPECT_STREQ(db.rec.recs[1].text, "abcd");
}

TEST_F(TextDbTest, ReportsTheFirstOffendingLine) {
  struct Case {
    std::string bytes;
    std::string reason;  // after "<file>:"
  };
  const std::vector<Case> cases = {
      {"[REC]\n1\n[FOO]\n", "3: unknown section [FOO]"},
      {"[]\n", "1: unknown section []"},
      {"[rec]\n", "1: unknown section [rec]"},
      {"\n1 2 3\n", "2: record before the first section"},
      {"[REC]\n1 2 x y\n", "2: REC: 4 fields, at most 3"},
      {"[REC]\n\"\"\n", "2: REC: field 1 (num): expected an integer, got \"\""},
      {"[REC]\nabc\n", "2: REC: field 1 (num): expected an integer, got \"abc\""},
      {"[REC]\n12x\n", "2: REC: field 1 (num): expected an integer, got \"12x\""},
      {"[REC]\n2147483648\n", "2: REC: field 1 (num): integer out of range, got \"2147483648\""},
      {"[REC]\n1 1,5\n", "2: REC: field 2 (real): expected a number, got \"1,5\""},
      {"[REC]\n1 nan\n", "2: REC: field 2 (real): expected a number, got \"nan\""},
      {"[REC]\n1 1e999\n", "2: REC: field 2 (real): number out of range, got \"1e999\""},
      {"[REC]\n1 2 \"abc\n", "2:5: REC: unterminated quoted field"},
      // Columns count in the file's line, blanks before the record included.
      {"[REC]\n  1 2 \"abc\n", "2:7: REC: unterminated quoted field"},
      {"[REC]\n1 2 x\n3 4 " + std::string(70000, 'y') + "\n", "3: line longer than 65536 bytes"},
      {"[REC]\n1 2 x\n3 \0 4\n"s, "3: NUL byte, not a text file"},
  };
  for (const Case& c : cases) {
    SmallDb db;
    EXPECT_EQ(db.Load(Write(c.bytes)), 0) << c.reason;
    EXPECT_EQ(db.LastError(), path_.string() + ":" + c.reason);
  }
}

TEST_F(TextDbTest, TooFewFields) {
  // With two required fields the single "1" is too short, although the same line is valid under
  // the default of one.
  SmallDb db(2);
  EXPECT_EQ(db.Load(Write("[REC]\n1\n")), 0);
  EXPECT_EQ(db.LastError(), path_.string() + ":2: REC: 1 fields, at least 2");
}

TEST_F(TextDbTest, MissingFileFailsLoadAndCheck) {
  std::string missing = (dir_ / "no_such.par").string();
  SmallDb db;
  EXPECT_EQ(db.Load(missing), 0);
  EXPECT_EQ(db.LastError(), missing + ": cannot open: No such file or directory");
  std::string reason;
  // Load() and CheckVer() read the file through the same function, so both give the same reason.
  EXPECT_EQ(CTextDb::CheckVer(missing, &reason), -1);
  EXPECT_EQ(reason, missing + ": cannot open: No such file or directory");
}

TEST_F(TextDbTest, FolderIsNoFile) {
  std::string folder = dir_.string();
  SmallDb db;
  EXPECT_EQ(db.Load(folder), 0);
  EXPECT_EQ(db.LastError(), folder + ": cannot open: Is a directory");
  EXPECT_EQ(CTextDb::CheckVer(folder), -1);
}

TEST_F(TextDbTest, NamedPipeIsRefusedWithoutBlocking) {
  if (const std::string why = testkit::FifoUnavailable(); !why.empty()) GTEST_SKIP() << why;
  std::string fifo = (dir_ / ("pipe" + std::to_string(base::CurrentProcessId()) + ".par")).string();
  std::filesystem::remove(fifo);
  ASSERT_EQ(testkit::MakeFifo(fifo), "");
  SmallDb db;
  EXPECT_EQ(db.Load(fifo), 0);
  EXPECT_EQ(db.LastError(), fifo + ": not a regular file");
  EXPECT_EQ(CTextDb::CheckVer(fifo), -1);
  std::filesystem::remove(fifo);
}

TEST_F(TextDbTest, CheckVerRejectsBinaryFiles) {
  std::string reason;
  EXPECT_EQ(CTextDb::CheckVer(Write("[REC]\n1 2 x\n"), &reason), 0);
  EXPECT_EQ(CTextDb::CheckVer(Write("[REC]\n\n\x01\x00\x02"s), &reason), -1);
  EXPECT_EQ(reason, path_.string() + ":3: NUL byte, not a text file");
  // An empty file holds no NUL byte and so passes as text.
  EXPECT_EQ(CTextDb::CheckVer(Write("")), 0);
}

}  // namespace

}  // namespace outside
