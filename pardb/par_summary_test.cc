/*
 * Checks the text of WriteParSummary: one small file compared in full, and one deep menu chain
 * that tests the limit on indentation. Both tests write a parameter file to a scratch directory,
 * Load it and call PostLoad before the summary, since PostLoad builds the menu and page trees that
 * the summary prints.
 */
#include "pardb/par_summary.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pardb/par_database.h"
#include "testing/scratch_dir.h"

namespace pardb {

namespace {

TEST(ParSummaryTest, CountsVersionAndTrees) {
  testkit::ScratchDir dir;
  ParDatabase db;
  ASSERT_EQ(db.Load(dir.Write("summary.par",
                              "[VER]\nAB 1 2\n[MENU]\n0 Root 0 0\n1 \"Mot\xF6r\" 1 0\n"
                              "[PAR]\n1 1 A 2 0 2 1 0 \"\" \"\" \"\" %d 0 1 0 \"\" \"\"\n"
                              "[PAGE]\n1 Top a 0 0\n[MENUPOS]\n1 1\n")),
            0)
      << db.LastError();
  ASSERT_TRUE(db.PostLoad());
  std::ostringstream out;
  WriteParSummary(db, out);
  // CURRMENU counts 1 without such a section in the file, because PostLoad adds a default record.
  // P1 appears once although MENUPOS and the parameter's own menus field both put it under menu 1:
  // the second insert is dropped.
  EXPECT_EQ(out.str(),
            "format code: 100\n"
            "layout: current\n"
            "encoding: Windows-1252\n"
            "version: AB 1 2\n"
            "parameters: 1 (0 variables)\n"
            "sections:\n"
            "  VER 1\n  VERN 0\n  VERSION 0\n  PAR 1\n  VAR 0\n  CALC 0\n  ENUM 0\n  MENU 2\n"
            "  CURRMENU 1\n  ALA 0\n  PASSW 0\n  HELP 0\n  FW 0\n  DINP 0\n  DOUT 0\n  AINP 0\n"
            "  AOUT 0\n  SYS 0\n  SYSCMD 0\n  PAGE 1\n  DRIVEADDR 0\n  OPT 0\n  SEQ 0\n  STR 0\n"
            "  MENUPOS 1\n"
            "menu tree:\n"
            "  menu 0 Root\n"
            "    menu 1 Mot\xC3\xB6r\n"
            "      P1\n"
            "page tree:\n"
            "  page 1 Top\n");
}

// A deep menu chain: levels past 32 are numbered instead of indented further,
// so the text grows with the tree, not with its depth squared.
TEST(ParSummaryTest, DeepTreesStopIndentingAndNumberTheLevel) {
  testkit::ScratchDir dir;
  std::string menus = "[MENU]\n0 Root 0 0\n";
  for (int id = 1; id <= 40; ++id) {
    menus += std::to_string(id) + " M" + std::to_string(id) + " " + std::to_string(id) + " " +
             std::to_string(id - 1) + "\n";
  }
  ParDatabase db;
  ASSERT_EQ(db.Load(dir.Write("deep.par", "[VER]\nAB 1 2\n" + menus)), 0) << db.LastError();
  ASSERT_TRUE(db.PostLoad());
  std::ostringstream out;
  WriteParSummary(db, out);
  std::string text = out.str();
  // Two spaces per level, with the root at level 1, so menu n is at level n + 1: menu 31 is the
  // last one indented normally, menu 32 the first one numbered.
  std::string indent32(64, ' ');
  EXPECT_NE(text.find("\n" + indent32 + "menu 31 M31\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n" + indent32 + "(level 33) menu 32 M32\n"), std::string::npos);
  EXPECT_NE(text.find("\n" + indent32 + "(level 41) menu 40 M40\n"), std::string::npos);
  EXPECT_EQ(text.find(indent32 + " "), std::string::npos);
}

}  // namespace

}  // namespace pardb
