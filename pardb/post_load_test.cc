/*
 * Checks what PostLoad derives from the loaded records: default menu records, menu and page trees,
 * parameter types, limits, events, string maps and the version. Most tests build the text of a
 * small parameter file, with Par() for the PAR lines, and hand it to LoadText, which runs Reset,
 * Load and PostLoad in that order. They then look at the records and trees of the fixture's
 * database.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "pardb/par_database.h"
#include "testing/scratch_dir.h"

namespace pardb {

namespace {

// One PAR line with the 17 fields of the current layout.
std::string Par(int ipa, const std::string& menus, const std::string& name,
                const std::string& type = "2", const std::string& val = "0",
                const std::string& min = "0", const std::string& max = "10",
                const std::string& options = "\"\"", const std::string& shortDescr = "\"\"") {
  // The fixed text fills typeTarg, scale, offs, um, descr, note and form, and the 0 after max is
  // defValStr. Empty fields are written as a pair of quotes so that the fields after them keep
  // their places.
  return std::to_string(ipa) + " " + menus + " " + name + " " + type + " " + val +
         " 2 1 0 \"\" \"\" \"\" %d " + min + " " + max + " 0 " + options + " " + shortDescr + "\n";
}

// Holds one database that a test may load several times; what ParAt and Children return belongs to
// the latest LoadText.
class PostLoadTest : public ::testing::Test {
 protected:
  ::testing::AssertionResult LoadText(const std::string& text) {
    // PostLoad itself does not clear the events, the version flags or the page tree, so a test
    // that loads several texts has to start each from a reset database.
    db_.Reset();
    std::string path = scratch_.Write("post_load.par", text);
    if (db_.Load(path) != 0) return ::testing::AssertionFailure() << db_.LastError();
    if (!db_.PostLoad()) return ::testing::AssertionFailure() << "PostLoad failed";
    return ::testing::AssertionSuccess();
  }
  // The index is the position in the list, not the ipa, and must be below NumPars().
  const DBPARS& ParAt(int i) { return *db_.GetPar(i); }

  // Children of `node` as "M<id>" / "P<ipa>".
  static std::string Children(const TreeNode* node) {
    std::string out;
    // Lists direct children only, in sibling order; a null node gives an empty string.
    for (const TreeNode* c = node ? node->m_pChild : nullptr; c; c = c->m_pNext) {
      out +=
          (out.empty() ? "" : " ") + std::string(c->m_bMenu ? "M" : "P") + std::to_string(c->m_nId);
    }
    return out;
  }

  testkit::ScratchDir scratch_;
  ParDatabase db_;
};

TEST_F(PostLoadTest, FileWithoutMenusGetsTheAllParametersRoot) {
  ASSERT_TRUE(LoadText("[PAR]\n" + Par(1, "0", "A") + Par(2, "0.5", "B")));
  ASSERT_EQ(db_.NumMenus(), 1);
  DBMENU menu;
  ASSERT_TRUE(db_.GetMenu(0, menu));
  EXPECT_EQ(menu.id, 0);
  EXPECT_STREQ(menu.name, "All parameters");
  EXPECT_EQ(menu.level, 0);
  EXPECT_EQ(menu.parent, 0);
  ASSERT_NE(db_.m_pMenuTree, nullptr);
  // Parameter 2 names menus 0 and 5. There is no menu 5, so only its place under the root remains.
  EXPECT_EQ(Children(db_.m_pMenuTree.get()), "P1 P2");
  const CParTextDb* tdb = db_.Database();
  ASSERT_EQ(tdb->m_currMenu.GetSize(), 1);
  EXPECT_EQ(tdb->m_currMenu[0].menu, -1);
  EXPECT_EQ(tdb->m_currMenu[0].level, 0);
  EXPECT_EQ(db_.m_pPageTree, nullptr);
}

TEST_F(PostLoadTest, MenuRecordsBeforeTheRootComeLast) {
  // 5 precedes the root, so it is inserted after 7, whose parent is not yet
  // in the tree: 7 is dropped, 5 lands under 0.
  ASSERT_TRUE(
      LoadText("[MENU]\n5 Five 1 0\n0 Root 0 0\n7 Seven 2 5\n[PAR]\n" + Par(1, "7.5", "A")));
  const TreeNode* root = db_.m_pMenuTree.get();
  EXPECT_EQ(root->m_nId, 0);
  EXPECT_EQ(Children(root), "M5");
  // Parameter 1 names menus 7 and 5; with 7 dropped, it is left under 5 alone.
  EXPECT_EQ(Children(root->m_pChild), "P1");
}

TEST_F(PostLoadTest, MenusTreeWithMenuPosDuplicatesAndMissingMenus) {
  // A MENUPOS line gives the menu first and the parameter second, so "3 2" puts parameter 2 under
  // menu 3. Parameter 3 has an empty menus list and gets no node at all.
  ASSERT_TRUE(LoadText("[MENU]\n0 Root 0 0\n3 Three 1 0\n[PAR]\n" + Par(1, "3.3", "A") +
                       Par(2, "3.9.-1", "B") + Par(3, "\"\"", "C") + "[MENUPOS]\n3 2\n3 2\n9 1\n"));
  // MENUPOS first, then the menus lists; duplicates and missing menus dropped.
  EXPECT_EQ(Children(db_.m_pMenuTree->m_pChild), "P2 P1");
  // Only tree nodes are dropped; the MENUPOS records all stay, the duplicate included.
  EXPECT_EQ(db_.NumMenuPos(), 3);
}

TEST_F(PostLoadTest, ParameterTypes) {
  struct Case {
    const char* typeParStr;
    int type;
    bool command;
    int ext_len;
  };
  // Types 30 and 31 are prefixes and need exactly two parts, so "30" and "30.1.2" fall back to
  // type 1, as does an empty text. "20" without a length keeps length 0, and "x" has no leading
  // number and reads as 0.
  const Case cases[] = {
      {"20.16", 20, false, 16}, {"30.105", 105, true, 0}, {"31.105", 105, false, 0},
      {"30", 1, false, 0},      {"\"\"", 1, false, 0},    {"30.1.2", 1, false, 0},
      {"7", 7, false, 0},       {"20", 20, false, 0},     {"x", 0, false, 0},
  };
  std::string text = "[PAR]\n";
  int ipa = 1;
  for (const Case& c : cases) text += Par(ipa++, "0", "P", c.typeParStr);
  ASSERT_TRUE(LoadText(text));
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    EXPECT_EQ(ParAt(i).parType, cases[i].type) << cases[i].typeParStr;
    EXPECT_EQ(ParAt(i).isCommand, cases[i].command) << cases[i].typeParStr;
    EXPECT_EQ(ParAt(i).extStrLen, cases[i].ext_len) << cases[i].typeParStr;
  }
}

TEST_F(PostLoadTest, LimitReferences) {
  // Parameter 1 refers to parameter 12, which comes later in the file. That works because PostLoad
  // indexes the references of all parameters before it resolves any.
  ASSERT_TRUE(LoadText("[PAR]\n" + Par(1, "0", "A", "2", "0", "P12", "\"*\"") +
                       Par(12, "0", "B", "2", "2.5") +
                       Par(3, "0", "C", "2", "0", "P12", "P12") +  // both limits: both replaced
                       Par(4, "0", "D", "2", "0", "P", "Pxy") +    // no number: no reference
                       Par(5, "0", "E", "2", "0", "P99", "P13") +  // no such parameter
                       Par(6, "0", "F", "2", "1e20", "0", "P6") + Par(-1, "0", "G", "2", "77")));
  EXPECT_STREQ(ParAt(0).min, "2.5");
  EXPECT_EQ(ParAt(0).minIpa, 12);
  EXPECT_STREQ(ParAt(0).max, "*");
  EXPECT_EQ(ParAt(0).maxIpa, -1);
  EXPECT_STREQ(ParAt(2).min, "2.5");
  EXPECT_STREQ(ParAt(2).max, "2.5");
  EXPECT_STREQ(ParAt(3).min, "P");
  EXPECT_EQ(ParAt(3).minIpa, -1);
  EXPECT_STREQ(ParAt(3).max, "Pxy");
  // An unresolved reference keeps its text, and minIpa still holds the number it names.
  EXPECT_STREQ(ParAt(4).min, "P99");
  EXPECT_EQ(ParAt(4).minIpa, 99);
  // Parameter 6 names itself as its maximum, so it gets its own value, printed with %.12g.
  EXPECT_STREQ(ParAt(5).max, "1e+20");
  // A parameter with ipa -1 is nobody's limit: -1 means "no reference".
  EXPECT_STREQ(ParAt(1).min, "0");
  EXPECT_STREQ(ParAt(1).max, "10");
}

TEST_F(PostLoadTest, DerivedMembers) {
  // A value is the leading number of its text: "2.5rpm" gives 2.5 and "abc" gives 0. The empty
  // shortDescr of the first parameter is filled from its name.
  ASSERT_TRUE(LoadText("[PAR]\n" + Par(1, "0", "Speed", "2", "2.5rpm") +
                       Par(2, "0", "Max", "2", "abc", "0", "10", "\"\"", "Mx") +
                       "[VAR]\n"
                       "100 0 Bus 2 560 2 1 0 V \"\" \"\" %d \"\" \"\"\n"));
  ASSERT_EQ(db_.NumPars(), 3);
  EXPECT_EQ(ParAt(0).value, 2.5);
  EXPECT_EQ(ParAt(1).value, 0.0);
  EXPECT_STREQ(ParAt(0).shortDescr, "Speed");
  EXPECT_STREQ(ParAt(1).shortDescr, "Mx");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ParAt(i).order, i);
  // The variable comes after the parameters, read-only and without limits.
  EXPECT_EQ(ParAt(2).ipa, 100);
  EXPECT_TRUE(ParAt(2).readOnly);
  EXPECT_FALSE(ParAt(0).readOnly);
  EXPECT_STREQ(ParAt(2).min, "*");
  EXPECT_STREQ(ParAt(2).max, "*");
  // The variables are moved, not copied: with VAR left empty, another PostLoad cannot append them
  // twice.
  EXPECT_EQ(db_.Database()->m_var.GetSize(), 0);
}

TEST_F(PostLoadTest, EventsFromOptions) {
  // Spaces around the equals sign are accepted, and one options text can hold several events.
  // Parameter 2 has no equals sign, so PostLoad skips its options and makes no map entry for it.
  ASSERT_TRUE(LoadText("[PAR]\n" +
                       Par(1, "0", "A", "2", "0", "0", "1", "\"OnWrite = f1 access = 3\"") +
                       Par(2, "0", "B", "2", "0", "0", "1", "\"OnWrite f1\"") +
                       Par(3, "0", "C", "2", "0", "0", "1", "\"OnReadBefore=r1\"") +
                       Par(3, "0", "D", "2", "0", "0", "1", "\"OnReadAfter=r2\"")));
  EXPECT_EQ(db_.GetEvent(1, "OnWrite"), "f1");
  EXPECT_EQ(db_.GetEvent(1, "access"), "3");
  // Event names are matched with case.
  EXPECT_EQ(db_.GetEvent(1, "onwrite"), "");
  EXPECT_EQ(db_.m_events.count(2), 0u);
  // A later parameter with the same ipa replaces the map.
  EXPECT_EQ(db_.GetEvent(3, "OnReadBefore"), "");
  EXPECT_EQ(db_.GetEvent(3, "OnReadAfter"), "r2");
}

TEST_F(PostLoadTest, SeqSortedAndStringMaps) {
  ASSERT_TRUE(
      LoadText("[SEQ]\n3 30\n1 10\n-2 5\n2 20\n[STR]\nVendor Acme 1\nSeries S1 0\n"
               "Vendor Other 1\nPlain x\n"));
  std::vector<int> idx;
  for (int i = 0; i < db_.NumSeq(); ++i) {
    DBSEQ s;
    ASSERT_TRUE(db_.GetSeq(i, s));
    idx.push_back(s.idx);
  }
  // PostLoad sorts the records themselves by idx, so GetSeq returns them in write order, negative
  // idx first.
  EXPECT_EQ(idx, (std::vector<int>{-2, 1, 2, 3}));
  // The third STR field picks the map: nonzero means template. "Plain x" leaves it out, since STR
  // requires only two fields, and counts as plain. Of the two Vendor records the later one wins.
  EXPECT_EQ(db_.m_templateStrings, (std::map<std::string, std::string>{{"Vendor", "Other"}}));
  EXPECT_EQ(db_.m_plainStrings,
            (std::map<std::string, std::string>{{"Plain", "x"}, {"Series", "S1"}}));
}

TEST_F(PostLoadTest, VersionRules) {
  // has_version stands for GetVersion() returning a record, numeric for a version taken from VERN,
  // and text for one taken from VERSION.
  struct Case {
    const char* sections;
    bool has_version;
    bool numeric;
    bool text;
    const char* version_text;
    int vers1;
  };
  // A section counts only with exactly one record. Two VER records are passed over for the single
  // VERN, which gives vers1 = 5; two VERN records give no version; two VERSION records leave the
  // text empty and the flag off.
  const Case cases[] = {
      {"[VER]\nAB 1 2\n", true, false, false, "", 1},
      {"[VER]\nAB 1 2\nCD 3 4\n[VERN]\n77 5 6\n", true, true, false, "", 5},
      {"[VERN]\n77 5 6\n77 5 6\n", false, false, false, "", 0},
      {"[VERSION]\n\"V 1.0\"\n", false, false, true, "V 1.0", 0},
      // The text wins, and the single VER record still fills m_version.
      {"[VERSION]\n\"V 1.0\"\n[VER]\nAB 8 9\n", true, false, true, "V 1.0", 8},
      {"[VERSION]\nA\nB\n[VER]\nAB 8 9\n", true, false, false, "", 8},
      {"", false, false, false, "", 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadText(c.sections)) << c.sections;
    EXPECT_EQ(db_.GetVersion() != nullptr, c.has_version) << c.sections;
    EXPECT_EQ(db_.m_bVersionNumeric, c.numeric) << c.sections;
    EXPECT_EQ(db_.m_bVersionText, c.text) << c.sections;
    EXPECT_EQ(db_.m_strVersionText, c.version_text) << c.sections;
    EXPECT_EQ(db_.m_version.vers1, c.vers1) << c.sections;
  }
  ASSERT_TRUE(LoadText("[VERN]\n-5 1 2\n"));
  int32_t id;
  // A VERN id is stored as raw bytes in the name field, so it must be copied back out as an
  // integer, not read as text.
  std::memcpy(&id, db_.GetVersion()->name, sizeof id);
  EXPECT_EQ(id, -5);
}

TEST_F(PostLoadTest, PageTreeDropsPagesWithoutParent) {
  ASSERT_TRUE(
      LoadText("[PAGE]\n1 Top a 0 0\n2 Sub b 1 1\n4 Late d 2 3\n3 Other c 1 1\n2 Dup e 1 1\n"));
  ASSERT_NE(db_.m_pPageTree, nullptr);
  EXPECT_EQ(db_.m_pPageTree->m_nId, 1);
  // The first page is the root. Pages go in by file order, so 4 is dropped because its parent 3
  // comes after it, and the second page 2 is dropped as a duplicate.
  EXPECT_EQ(Children(db_.m_pPageTree.get()), "M2 M3");
  ASSERT_NE(db_.FindPage(3), nullptr);
  EXPECT_STREQ(db_.FindPage(2)->title, "Sub");
  EXPECT_EQ(db_.FindPage(9), nullptr);
}

TEST_F(PostLoadTest, WithoutALoadedFileFails) {
  ParDatabase empty;
  EXPECT_FALSE(empty.PostLoad());
}

TEST_F(PostLoadTest, ASecondPostLoadReportsTheExistingPageTree) {
  ASSERT_TRUE(LoadText("[PAGE]\n1 Top a 0 0\n"));
  ::testing::internal::CaptureStderr();
  // PostLoad discards the old menu tree before building a new one, but not the page tree.
  // BuildPageTree then reports the error and keeps the existing tree, and PostLoad still returns
  // true.
  EXPECT_TRUE(db_.PostLoad());
  std::string report = ::testing::internal::GetCapturedStderr();
  // The report contains the source line of the call, which moves with edits, so only the text
  // before and after it is compared.
  EXPECT_EQ(report.rfind("PROGRAM ERROR in ParDatabase, line ", 0), 0u) << report;
  EXPECT_NE(report.find(": page tree already built\n"), std::string::npos) << report;
}

}  // namespace

}  // namespace pardb
