/*
 * Checks a section's field table binding, its current record and its record array on several
 * record types. The loading tests follow one path: Init binds a table, SetField parses text into
 * the current record, AddRec copies that record to the end of the array, and indexing or GetField
 * shows the result. The array test skips Init, since Add, Append, Copy and SetSize do not use the
 * table.
 */
#include "pardb/rec_def.h"

#include <gtest/gtest.h>

#include "pardb/field_tables.h"
#include "pardb/records.h"

using outside::CRecDefIntf;
using outside::MDB_NONE;
using outside::MDB_REAL;
using outside::MDB_TEXT;

namespace pardb {

namespace {

TEST(RecDefTest, RequiredFieldCountAboveTheFieldCountBecomesZero) {
  CRecDef<DBMENU> menu;
  menu.Init(kMenuTable.rows, 4);
  EXPECT_EQ(menu.NumRqFields(), 4);
  menu.SetNumRqFields(2);
  EXPECT_EQ(menu.NumRqFields(), 2);
  CRecDef<DBDIGOUT> dout;
  dout.Init(kDoutTable.rows, 3);
  // 4 exceeds the 3 bound fields, so the required count drops to 0 instead of being capped at 3.
  dout.SetNumRqFields(4);
  EXPECT_EQ(dout.NumRqFields(), 0);
  EXPECT_EQ(dout.NumFields(), 3);
}

TEST(RecDefTest, RecordAccessOutOfRange) {
  CRecDef<DBSEQ> seq;
  seq.Init(kSeqTable.rows, 2);
  seq.Add({4, 7});
  EXPECT_NE(seq.RecPtr(0), nullptr);
  EXPECT_EQ(seq.RecPtr(1), nullptr);
  EXPECT_EQ(seq.RecPtr(-1), nullptr);
  EXPECT_EQ(seq.SetRec(1), 0);
  EXPECT_EQ(seq.SetRec(-1), 0);
  // GetField reads the current record, not the array, so SetRec(0) has to copy {4, 7} there first.
  EXPECT_EQ(seq.SetRec(0), 1);
  EXPECT_EQ(seq.GetField(0), "4");
  EXPECT_EQ(seq.GetField(1), "7");
}

TEST(RecDefTest, CleanThenAddAppendsAZeroRecord) {
  CRecDef<DBPARS> par;
  par.Init(kParTable.rows, 17);
  std::string reason;
  ASSERT_TRUE(par.SetField(0, "12", &reason));
  ASSERT_TRUE(par.SetField(2, "Speed", &reason));
  par.AddRec();
  // AddRec leaves the current record filled, so without this call the second record would repeat
  // ipa 12 and "Speed".
  par.Clean();
  par.AddRec();
  ASSERT_EQ(par.NumRecs(), 2);
  EXPECT_EQ(par[0].ipa, 12);
  EXPECT_STREQ(par[0].name, "Speed");
  EXPECT_EQ(par[1].ipa, 0);
  EXPECT_STREQ(par[1].name, "");
  EXPECT_EQ(par[1].scale, 0.0);
}

TEST(RecDefTest, TextOfWidthMinusOneFitsLongerIsCut) {
  CRecDef<DBVER> ver;
  ver.Init(kVerTable.rows, 3);
  std::string reason;
  ASSERT_TRUE(ver.SetField(0, "ABCD", &reason));
  EXPECT_EQ(ver.GetField(0), "ABCD");
  // name is 5 bytes wide, four characters plus the terminator; the fifth letter is dropped and the
  // call still succeeds.
  ASSERT_TRUE(ver.SetField(0, "ABCDE", &reason));
  EXPECT_EQ(ver.GetField(0), "ABCD");
  EXPECT_EQ(ver.Current().name[4], '\0');
}

TEST(RecDefTest, FieldsAreDescribedByTheTable) {
  CRecDef<DBPARS> var;
  var.Init(kVarTable.rows, 14);
  EXPECT_EQ(var.FieldName(12), "options");
  EXPECT_EQ(var.FieldType(1), MDB_TEXT);
  EXPECT_EQ(var.FieldType(6), MDB_REAL);
  EXPECT_EQ(var.FieldType(14), MDB_NONE);
  std::string reason;
  EXPECT_FALSE(var.SetField(5, "two", &reason));
  // The message counts fields from 1, so index 5 appears as field 6.
  EXPECT_EQ(reason, "field 6 (typeTarg): expected an integer, got \"two\"");
}

TEST(RecDefTest, ArrayOperations) {
  CRecDef<DBSEQ> a, b;
  a.Add({1, 1});
  b.Add({2, 2});
  b.Add({3, 3});
  a.Append(b);
  EXPECT_EQ(a.GetSize(), 3);
  // Copy replaces rather than appends: three records become b's two.
  a.Copy(b);
  EXPECT_EQ(a.GetSize(), 2);
  EXPECT_EQ(a[0].idx, 2);
  a.SetSize(4);
  EXPECT_EQ(a[3].idx, 0);
  a.RemoveAll();
  EXPECT_EQ(a.NumRecs(), 0);
}

TEST(RecDefTest, CopyKeepsTheSectionDescription) {
  CRecDef<DBSTR> str;
  str.Init(kStrTable.rows, 3);
  str.SetNumRqFields(2);
  str.SetKeyword("STR");
  str.SetComment(";\n");
  // Copying to the base type slices off the records and the current record; what CRecDefIntf
  // itself holds survives.
  CRecDefIntf copy = str;
  EXPECT_EQ(copy.NumFields(), 3);
  EXPECT_EQ(copy.NumRqFields(), 2);
  EXPECT_EQ(copy.Keyword(), "STR");
  EXPECT_EQ(copy.Comment(), ";\n");
  // The base answers none.
  EXPECT_EQ(copy.NumRecs(), 0);
  EXPECT_EQ(copy.RecPtr(0), nullptr);
}

}  // namespace

}  // namespace pardb
