/*
 * Checks that Init registers the sections of both layouts as the format defines them. One table
 * holds the expected keyword, field counts and comment of each section for both layouts; the first
 * two tests walk it beside the definition list that Init has built. The last test checks field
 * names, types and widths in the field tables, which are tied to the record members.
 */
#include "pardb/par_text_db.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pardb/field_tables.h"

using outside::CRecDefIntf;
using outside::MDB_STRING;
using outside::MDB_TEXT;

namespace pardb {

namespace {

// One expected section. The rows stand in registration order, because the tests pair them with
// RecArr by position; a new section needs its row at the same place here as in RegisterSections.
struct SectionRow {
  const char* keyword;
  int fields, required;        // current layout
  int old_fields, oldRequired;  // older layout; 0 / 0 = absent
  const char* comment;         // "" = none
};

// The layouts as the file format defines them.
const SectionRow kLayout[] = {
    {"VER", 3, 3, 3, 3, ";\n;\tVersion record\n;\n"},
    {"VERN", 3, 3, 3, 3, ""},
    {"VERSION", 1, 1, 0, 0, ""},
    {"PAR", 17, 10, 15, 10, ";\n;\tParameters record\n;\n"},
    {"VAR", 14, 10, 12, 10, ";\n;\tVariables record\n;\n"},
    {"CALC", 2, 2, 2, 2, ";\n;\tEquations\n;\n"},
    {"ENUM", 3, 3, 3, 3, ";\n;\tEnumeratives\n;\n"},
    {"MENU", 4, 2, 4, 2, ";\n;\tMenu definition\n;\n"},
    {"CURRMENU", 2, 1, 2, 1, ";\n;\tCurrent menu\n;\n"},
    {"ALA", 2, 2, 2, 2, ";\n;\tAlarms description\n;\n"},
    {"PASSW", 3, 3, 3, 3, ";\n;\tPasswords\n;\n"},
    {"HELP", 4, 4, 4, 4, ";\n;\tHelp refs\n;\n"},
    {"FW", 1, 1, 1, 1, ";\n;\tFirmware file\n;\n"},
    {"DINP", 4, 4, 4, 4, ";\n;\tControl panel definition\n;\n"},
    {"DOUT", 3, 3, 3, 3, ""},
    {"AINP", 9, 9, 9, 9, ""},
    {"AOUT", 9, 9, 9, 9, ""},
    {"SYS", 3, 3, 3, 3, ";\n;\tSystem commands record\n;\n"},
    {"SYSCMD", 6, 6, 4, 4, ";\n;\tSystem commands record values\n;\n"},
    {"PAGE", 5, 5, 5, 5, ";\n;\tSupervisor page\n;\n"},
    {"DRIVEADDR", 1, 1, 1, 1, ";\n;\tDrive address\n;\n"},
    {"OPT", 6, 6, 6, 1, ";\n;\tOptions\n;\n"},
    {"SEQ", 2, 2, 2, 2, ";\n;\tWrite sequence\n;\n"},
    {"STR", 3, 2, 2, 2, ";\n;\tVariable string\n;\n"},
    {"MENUPOS", 2, 2, 0, 0, ";\n;\tMenu order definition\n;\n"},
};

// The count stays 25 after two calls of Init because SectionList empties the list and zeroes the
// count before it adds anything.
TEST(ParTextDbTest, CurrentLayoutRegistersTwentyFiveSections) {
  CParTextDb db;
  db.Init();
  db.Init();  // a second Init rebuilds, it does not append
  ASSERT_EQ(db.RecTypes(), 25);
  for (int i = 0; i < 25; ++i) {
    const SectionRow& row = kLayout[i];
    const CRecDefIntf* def = db.RecArr(i);
    EXPECT_EQ(def->Keyword(), row.keyword);
    EXPECT_EQ(def->NumFields(), row.fields) << row.keyword;
    EXPECT_EQ(def->NumRqFields(), row.required) << row.keyword;
    EXPECT_EQ(def->Comment(), row.comment) << row.keyword;
  }
  // Ties the ParSection constants to the members: an enumerator added out of step with the
  // registration order would shift the last index, kSecMenuPos.
  EXPECT_EQ(db.RecArr(kSecMenuPos), &db.m_menuPos);
  EXPECT_EQ(db.RecArr(kSecPar), &db.m_par);
}

// The 25 rows less VERSION and MENUPOS give 23. OPT is the one section that keeps its field count,
// 6, but needs fewer of them, 1 instead of 6.
TEST(ParTextDbTest, OlderLayoutRegistersTwentyThreeSections) {
  CParTextDbOld db;
  db.Init();
  ASSERT_EQ(db.RecTypes(), 23);
  int i = 0;
  for (const SectionRow& row : kLayout) {
    // Only present sections advance i, so after VERSION is skipped PAR is compared with index 2,
    // not 3.
    if (row.old_fields == 0) continue;
    const CRecDefIntf* def = db.RecArr(i++);
    EXPECT_EQ(def->Keyword(), row.keyword);
    EXPECT_EQ(def->NumFields(), row.old_fields) << row.keyword;
    EXPECT_EQ(def->NumRqFields(), row.oldRequired) << row.keyword;
  }
}

TEST(ParTextDbTest, FieldTablesMatchTheRecords) {
  // Field names in order, and text widths equal to the member sizes.
  CParTextDb db;
  // Init binds the tables to the sections, so it has to run before FieldName is asked for
  // anything.
  db.Init();
  const char* par_names[] = {"ipa",   "menus", "name",      "typeParStr", "valStr",    "typeTarg",
                             "scale", "offs",  "um",        "descr",      "note",      "form",
                             "min",   "max",   "defValStr", "options",    "shortDescr"};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(db.m_par.FieldName(i), par_names[i]);
  // VAR shares the record type of PAR but has no min, max or defValStr: 17 - 3 = 14 fields. The
  // older layout binds the first rows of the same table, 12 here, which leaves out options and
  // shortDescr; so the order of the names matters as much as the names.
  const char* var_names[] = {"ipa",      "menus", "name",    "typeParStr", "valStr",
                             "typeTarg", "scale", "offs",    "um",         "descr",
                             "note",     "form",  "options", "shortDescr"};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(db.m_var.FieldName(i), var_names[i]);
  EXPECT_EQ(kParTable.rows[1].type, MDB_TEXT);    // menus
  EXPECT_EQ(kParTable.rows[2].type, MDB_STRING);  // name
  EXPECT_EQ(kParTable.rows[4].width, 200);        // valStr
  EXPECT_EQ(kMenuTable.rows[1].width, 290);
  EXPECT_EQ(kEnumTable.rows[2].width, 81);
  EXPECT_EQ(kPageTable.rows[2].width, 260);
  EXPECT_EQ(kParSortTable.count, 6);
  EXPECT_STREQ(kParSortTable.rows[0].name, "order");
  EXPECT_STREQ(kParSortTable.rows[5].name, "shortDescr");
}

}  // namespace

}  // namespace pardb
