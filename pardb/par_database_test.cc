/*
 * Writes small parameter files into a scratch directory, loads them through ParDatabase and
 * compares the answers with known values. The cases cover both layouts, the wording of load
 * errors, the version verdict, text encoding and the shipped example files. Most tests call
 * PostLoad after Load, since events, version and variables appear only then. Table-driven tests
 * make a new ParDatabase for each case, so no state leaks from one case into the next.
 */
#include "pardb/par_database.h"

#include <gtest/gtest.h>

#include "testing/programs.h"
#include "testing/scratch_dir.h"

namespace pardb {

namespace {

using namespace std::string_literals;

// A full PAR record of 17 fields. The older layout binds only 15, so the last two, the options and
// the short name, force the current layout. The closing newline counts too: one case below strips
// it to append an 18th field.
const std::string kParLine =
    "1 0 Speed 2 1500 2 1 0 rpm \"Motor speed\" \"\" %d 0 P2 1000 \"OnWrite=f1\" Spd\n";

// Reset is deliberately not called: the constructor alone must give the empty state.
TEST(ParDatabaseTest, EmptyDatabaseAnswersNothing) {
  ParDatabase db;
  EXPECT_EQ(db.m_nFormatCode, -1);
  EXPECT_EQ(db.NumPars(), 0);
  EXPECT_EQ(db.GetPar(0), nullptr);
  EXPECT_EQ(db.GetVersion(), nullptr);
  EXPECT_EQ(db.GetFirmware(), "");
  DBENUM e;
  EXPECT_FALSE(db.GetEnum(0, e));
  EXPECT_EQ(db.FindEnum(0), nullptr);
  EXPECT_EQ(db.FindMenu(0), nullptr);
  EXPECT_EQ(db.NumSeq(), 0);
  EXPECT_EQ(db.GetEvent(1, "OnWrite"), "");
  EXPECT_EQ(db.Database(), nullptr);
  EXPECT_FALSE(db.IsUtf8());
}

// Both the 17-field PAR record and the MENUPOS section rule out the older layout, hence format
// code 100.
TEST(ParDatabaseTest, CurrentLayoutFile) {
  testkit::ScratchDir dir;
  ParDatabase db;
  db.Reset();
  std::string path =
      dir.Write("current.par", "[VER]\nDM4 4 12\n[FW]\nfw.s19\nsecond.s19\n[PAR]\n" + kParLine +
                                   "[ENUM]\n7 0 Stop\n7 1 Run\n8 0 Off\n[MENUPOS]\n0 1\n");
  ASSERT_EQ(db.Load(path), 0) << db.LastError();
  EXPECT_EQ(db.m_nFormatCode, 100);
  EXPECT_FALSE(db.m_bConvertedLayout);
  EXPECT_EQ(db.LastError(), "");
  EXPECT_EQ(db.Database()->FileName(), path);
  ASSERT_TRUE(db.PostLoad());
  EXPECT_EQ(db.NumPars(), 1);
  EXPECT_STREQ(db.GetPar(0)->options, "OnWrite=f1");
  EXPECT_EQ(db.GetPar(1), nullptr);
  EXPECT_EQ(db.GetPar(-1), nullptr);
  EXPECT_STREQ(db.GetVersion()->name, "DM4");
  EXPECT_EQ(db.GetFirmware(), "fw.s19");
  ASSERT_EQ(db.NumEnums(), 3);
  DBENUM e;
  // GetEnum takes a position, not an id: position 2 is the third record, "8 0 Off".
  ASSERT_TRUE(db.GetEnum(2, e));
  EXPECT_STREQ(e.str, "Off");
  EXPECT_FALSE(db.GetEnum(3, e));
  ASSERT_NE(db.FindEnum(7), nullptr);
  // Two records share id 7, and the first in the file is the one found.
  EXPECT_STREQ(db.FindEnum(7)->str, "Stop");
  EXPECT_EQ(db.FindEnum(9), nullptr);
  EXPECT_EQ(db.GetEvent(1, "OnWrite"), "f1");

  // Reset must also drop what PostLoad derived, so the tree, the version and the event are checked
  // along with the records.
  db.Reset();
  EXPECT_EQ(db.m_nFormatCode, -1);
  EXPECT_EQ(db.NumPars(), 0);
  EXPECT_EQ(db.m_pMenuTree, nullptr);
  EXPECT_EQ(db.m_version.vers1, 0);
  EXPECT_EQ(db.GetEvent(1, "OnWrite"), "");
}

// Each record here fills exactly the older field counts: 15 for PAR, 12 for VAR, 4 for SYSCMD and
// 2 for STR.
TEST(ParDatabaseTest, OlderLayoutFileIsConverted) {
  testkit::ScratchDir dir;
  ParDatabase db;
  std::string path = dir.Write(
      "older.par",
      "[VERN]\n203 2 3\n[PAR]\n1 0 Speed 2 1500 2 1 0 rpm \"Motor speed\" \"\" %d 0 100 1000\n"
      "[VAR]\n50 0 Temp 4 25 4 0.1 0 C Temp \"\" %.1f\n"
      "[SYSCMD]\n1 Save 10 1\n[STR]\nVendor Acme\n[OPT]\nBasic\n");
  ASSERT_EQ(db.Load(path), 0) << db.LastError();
  // The code stays at the result of the text check, as no switch to the current layout took place.
  EXPECT_EQ(db.m_nFormatCode, 0);
  EXPECT_TRUE(db.m_bConvertedLayout);
  ASSERT_TRUE(db.PostLoad());
  // One PAR record and one VAR record: PostLoad appends the variable, so parameter 50 stands at
  // position 1.
  ASSERT_EQ(db.NumPars(), 2);
  EXPECT_STREQ(db.GetPar(0)->options, "");
  // The older layout has no field for the short description, so conversion leaves it empty; after
  // PostLoad it reads as the name.
  EXPECT_STREQ(db.GetPar(0)->shortDescr, "Speed");
  EXPECT_EQ(db.GetPar(1)->ipa, 50);
  DBSYSCMD cmd;
  ASSERT_TRUE(db.GetSysCmd(0, cmd));
  // The fourth and last older SYSCMD field is the value; the members after it have no field and
  // must stay zero.
  EXPECT_EQ(cmd.val, 1.0);
  EXPECT_EQ(cmd.valDone, 0.0);
  EXPECT_EQ(cmd.waitDone, 0);
  EXPECT_EQ(cmd.waitTmo, 0);
  EXPECT_EQ(db.m_plainStrings.at("Vendor"), "Acme");
  EXPECT_EQ(db.NumMenuPos(), 0);
  EXPECT_EQ(db.Database()->m_version.GetSize(), 0);
  EXPECT_EQ(db.Database()->m_opt.GetSize(), 1);
  EXPECT_TRUE(db.m_bVersionNumeric);
  // The converted database is registered like a loaded one.
  EXPECT_EQ(db.Database()->RecTypes(), 25);
}

TEST(ParDatabaseTest, VersionProblemSaysWhatIsWrong) {
  const std::string too_many =
      ", but the version must stand in exactly one VER, VERN or VERSION record";
  const std::pair<std::string, std::string> cases[] = {
      {"[VER]\nA 1 1\n", ""},
      {"[VERN]\n7 1 1\n", ""},
      {"[VERSION]\nX1.2\n", ""},
      // A single record of one kind outweighs several of another.
      {"[VER]\nA 1 1\nB 2 2\n[VERN]\n7 5 6\n", ""},
      {"[FW]\nfw.s19\n", "no version record (VER, VERN or VERSION)"},
      {"[VER]\nA 1 1\nB 2 2\n", "2 VER records" + too_many},
      {"[VERN]\n7 1 1\n8 1 1\n9 1 1\n", "3 VERN records" + too_many},
      {"[VER]\nA 1 1\nB 2 2\n[VERN]\n7 1 1\n8 1 1\n",
       "2 VER records and 2 VERN records" + too_many},
      {"[VER]\nA 1 1\nB 2 2\n[VERN]\n7 1 1\n8 1 1\n[VERSION]\nX\nY\n",
       "2 VER records, 2 VERN records and 2 VERSION records" + too_many},
  };
  testkit::ScratchDir dir;
  for (const auto& [bytes, problem] : cases) {
    ParDatabase db;
    // A missing or repeated version record does not make the load fail; it shows only in
    // VersionProblem.
    ASSERT_EQ(db.Load(dir.Write("version.par", bytes)), 0) << db.LastError();
    ASSERT_TRUE(db.PostLoad());
    EXPECT_EQ(db.VersionProblem(), problem) << bytes;
    // The text must be empty exactly when a version can be had, either as VERSION text or as a
    // record.
    EXPECT_EQ(problem.empty(), db.m_bVersionText || db.GetVersion() != nullptr) << bytes;
  }
}

TEST(ParDatabaseTest, BadFilesFailWithTheCurrentLayoutReason) {
  testkit::ScratchDir dir;
  struct Case {
    std::string bytes;
    std::string reason;  // after "<file>:"
  };
  const std::string truncated = "[MENU]\n0 Root 0 0\n[PAR]\n" + kParLine.substr(0, 33);
  // The case with NUL bytes needs the s suffix: a plain literal would end at its first NUL when
  // turned into a string.
  const Case cases[] = {
      {"[PAR]\n1 0 Speed\n", "2: PAR: 3 fields, at least 10"},
      {"[VER]\nA 1 2\n[FOO]\n", "3: unknown section [FOO]"},
      // The older layout fails at MENUPOS; the current one at line 3.
      {"[MENUPOS]\n1 2\n1 x\n", "3: MENUPOS: field 2 (ipa): expected an integer, got \"x\""},
      {truncated, "4:28: PAR: unterminated quoted field"},
      {"[PAR]\n" + kParLine.substr(0, kParLine.size() - 1) + " extra\n",
       "2: PAR: 18 fields, at most 17"},
      {"[PAR]\n1 0 Speed 2 1500 abc 1 0 rpm x \"\" %d 0 1 0 \"\" \"\"\n",
       "2: PAR: field 6 (typeTarg): expected an integer, got \"abc\""},
      {"[VER]\nA 1 2\n\x7F\x45LF\x02\x01\x00\x00\x00"s, "3: NUL byte, not a text file"},
      {"[ALA]\n1 " + std::string(100000, 'x') + "\n", "2: line longer than 65536 bytes"},
      {"1 2 3\n", "1: record before the first section"},
  };
  for (const Case& c : cases) {
    ParDatabase db;
    std::string path = dir.Write("bad.par", c.bytes);
    EXPECT_EQ(db.Load(path), 1) << c.reason;
    EXPECT_EQ(db.LastError(), path + ":" + c.reason);
    // The database is new, so a failed load must leave it looking as if nothing had been loaded.
    EXPECT_EQ(db.m_nFormatCode, -1);
    EXPECT_EQ(db.NumPars(), 0);
    EXPECT_FALSE(db.PostLoad());
  }
}

TEST(ParDatabaseTest, MissingFile) {
  testkit::ScratchDir dir;
  ParDatabase db;
  // Writing x.par makes sure the directory exists, so the name with the suffix fails only because
  // that file is absent.
  std::string path = dir.Write("x.par", "") + ".missing";
  EXPECT_EQ(db.Load(path), 1);
  EXPECT_EQ(db.LastError(), path + ": cannot open: No such file or directory");
}

TEST(ParDatabaseTest, TextsStayInTheFileEncoding) {
  testkit::ScratchDir dir;
  ParDatabase cp1252, utf8;
  // The literal is split after \xB0 because C is a hex digit and would otherwise be read as part
  // of the escape.
  const std::string par =
      "1 0 Temp 2 0 2 1 0 \xB0"
      "C x \"\" %d 0 1 0 \"\" \"\"\n";
  ASSERT_EQ(cp1252.Load(dir.Write("cp.par", "[PAR]\n" + par)), 0);
  EXPECT_FALSE(cp1252.IsUtf8());
  EXPECT_STREQ(cp1252.GetPar(0)->um,
               "\xB0"
               "C");
  // Byte B0 is the degree sign in Windows-1252, code point U+00B0, which takes the two bytes C2 B0
  // in UTF-8.
  EXPECT_EQ(cp1252.ToUtf8(cp1252.GetPar(0)->um),
            "\xC2\xB0"
            "C");

  const std::string utf8_par =
      "1 0 Temp 2 0 2 1 0 \xC2\xB0"
      "C x \"\" %d 0 1 0 \"\" \"\"\n";
  // The three leading bytes are the UTF-8 byte-order mark. They must not hide the section header
  // behind them, and the text must come back unchanged, not encoded twice.
  ASSERT_EQ(utf8.Load(dir.Write("u8.par", "\xEF\xBB\xBF[PAR]\n" + utf8_par)), 0);
  EXPECT_TRUE(utf8.IsUtf8());
  EXPECT_EQ(utf8.ToUtf8(utf8.GetPar(0)->um),
            "\xC2\xB0"
            "C");
}

TEST(ParDatabaseTest, ShippedExamplesLoad) {
  struct Case {
    const char* file;
    int format_code;
    bool converted;
    int pars;
  };
  // The last number is taken after PostLoad, so it includes the variables.
  const Case cases[] = {
      {"demo_drive_412.par", 100, false, 11},
      {"legacy_drive_203.par", 0, true, 5},
      {"versioned_drive_500.par", 100, false, 1},
  };
  for (const Case& c : cases) {
    ParDatabase db;
    ASSERT_EQ(db.Load(testkit::ExampleFile(std::string("ParFiles/") + c.file)), 0)
        << db.LastError();
    ASSERT_TRUE(db.PostLoad());
    EXPECT_EQ(db.m_nFormatCode, c.format_code) << c.file;
    EXPECT_EQ(db.m_bConvertedLayout, c.converted) << c.file;
    EXPECT_EQ(db.NumPars(), c.pars) << c.file;
  }
  // Together the examples use every section.
  std::vector<int> used(kParSectionCount, 0);
  for (const Case& c : cases) {
    ParDatabase db;
    ASSERT_EQ(db.Load(testkit::ExampleFile(std::string("ParFiles/") + c.file)), 0);
    // This loop skips PostLoad, so the sums count records as loaded, without the variables that
    // PostLoad adds to the parameters. A section may be empty in one file as long as another fills
    // it.
    for (int s = 0; s < kParSectionCount; ++s) used[s] += db.Database()->RecArr(s)->NumRecs();
  }
  for (int s = 0; s < kParSectionCount; ++s) EXPECT_GT(used[s], 0) << "section " << s;
}

}  // namespace

}  // namespace pardb
