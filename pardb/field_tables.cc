/*
 * Describes the fields of the database records as data, so that generic code can reach a member by
 * name, type, width and offset without knowing the struct. The macros derive name, width and
 * offset from the member itself, the row arrays list the members a table exposes, and the
 * FieldTable constants at the end pair each array with its length. A struct may appear in several
 * tables with different selections of members, and a member without a row is simply not reachable
 * through that table.
 */
#include "pardb/field_tables.h"

#include <cstddef>
#include <iterator>

#include "pardb/records.h"

using outside::MDB_INT;
using outside::MDB_REAL;
using outside::MDB_STRING;
using outside::MDB_TEXT;
using outside::MEMODB_REC;

namespace pardb {

// A text row reserves sizeof(member) bytes; a number row has width 0.
#define DT_TEXT(S, M, T) \
  { #M, T, static_cast < int>(sizeof(S::M)), static_cast < int>(offsetof(S, M)) }
// The type is written by hand and, with width 0, is the row's only statement of how the number is
// stored, so it must agree with the member's declaration. The compiler does not check this. Name
// and offset follow the member: renaming it in the struct stops the row from compiling until it is
// changed here, and that also changes the field's name string.
#define DT_NUM(S, M, T) \
  { #M, T, 0, static_cast < int>(offsetof(S, M)) }

namespace {

// The first row expands to "name", MDB_STRING, the size of DBVER::name and its offset. Because the
// width comes from sizeof, text members must be arrays inside the struct; for a pointer it would
// be the pointer's size.
const MEMODB_REC kVerRows[] = {
    DT_TEXT(DBVER, name, MDB_STRING),
    DT_NUM(DBVER, vers1, MDB_INT),
    DT_NUM(DBVER, vers2, MDB_INT),
};
const MEMODB_REC kVernRows[] = {
    DT_NUM(DBVERN, id, MDB_INT),
    DT_NUM(DBVERN, vers1, MDB_INT),
    DT_NUM(DBVERN, vers2, MDB_INT),
};
const MEMODB_REC kVersionRows[] = {
    DT_TEXT(DBVEREXT, vers, MDB_STRING),
};
// Here min, max and defValStr are text, like valStr, while scale and offs are real numbers.
// Resizing one of the text arrays in DBPARS needs no change here, since the widths are recomputed
// when compiling.
const MEMODB_REC kParRows[] = {
    DT_NUM(DBPARS, ipa, MDB_INT),
    DT_TEXT(DBPARS, menus, MDB_TEXT),
    DT_TEXT(DBPARS, name, MDB_STRING),
    DT_TEXT(DBPARS, typeParStr, MDB_TEXT),
    DT_TEXT(DBPARS, valStr, MDB_TEXT),
    DT_NUM(DBPARS, typeTarg, MDB_INT),
    DT_NUM(DBPARS, scale, MDB_REAL),
    DT_NUM(DBPARS, offs, MDB_REAL),
    DT_TEXT(DBPARS, um, MDB_STRING),
    DT_TEXT(DBPARS, descr, MDB_STRING),
    DT_TEXT(DBPARS, note, MDB_STRING),
    DT_TEXT(DBPARS, form, MDB_STRING),
    DT_TEXT(DBPARS, min, MDB_STRING),
    DT_TEXT(DBPARS, max, MDB_STRING),
    DT_TEXT(DBPARS, defValStr, MDB_TEXT),
    DT_TEXT(DBPARS, options, MDB_STRING),
    DT_TEXT(DBPARS, shortDescr, MDB_STRING),
};
// Uses the same struct as kParRows, but leaves out min, max and defValStr. A new DBPARS member
// that both tables should offer needs a row in each.
const MEMODB_REC kVarRows[] = {
    DT_NUM(DBPARS, ipa, MDB_INT),         DT_TEXT(DBPARS, menus, MDB_TEXT),
    DT_TEXT(DBPARS, name, MDB_STRING),    DT_TEXT(DBPARS, typeParStr, MDB_TEXT),
    DT_TEXT(DBPARS, valStr, MDB_TEXT),    DT_NUM(DBPARS, typeTarg, MDB_INT),
    DT_NUM(DBPARS, scale, MDB_REAL),      DT_NUM(DBPARS, offs, MDB_REAL),
    DT_TEXT(DBPARS, um, MDB_STRING),      DT_TEXT(DBPARS, descr, MDB_STRING),
    DT_TEXT(DBPARS, note, MDB_STRING),    DT_TEXT(DBPARS, form, MDB_STRING),
    DT_TEXT(DBPARS, options, MDB_STRING), DT_TEXT(DBPARS, shortDescr, MDB_STRING),
};
const MEMODB_REC kCalcRows[] = {
    DT_TEXT(DBCALC, ris, MDB_STRING),
    DT_TEXT(DBCALC, expr, MDB_STRING),
};
const MEMODB_REC kEnumRows[] = {
    DT_NUM(DBENUM, id, MDB_INT),
    DT_NUM(DBENUM, val, MDB_INT),
    DT_TEXT(DBENUM, str, MDB_STRING),
};
const MEMODB_REC kMenuRows[] = {
    DT_NUM(DBMENU, id, MDB_INT),
    DT_TEXT(DBMENU, name, MDB_STRING),
    DT_NUM(DBMENU, level, MDB_INT),
    DT_NUM(DBMENU, parent, MDB_INT),
};
const MEMODB_REC kCurrMenuRows[] = {
    DT_NUM(DBCURRMENU, menu, MDB_INT),
    DT_NUM(DBCURRMENU, level, MDB_INT),
};
const MEMODB_REC kAlaRows[] = {
    DT_NUM(DBALARM, code, MDB_INT),
    DT_TEXT(DBALARM, descr, MDB_STRING),
};
const MEMODB_REC kPasswRows[] = {
    DT_NUM(DBPASSWORD, level, MDB_INT),
    DT_TEXT(DBPASSWORD, pasw, MDB_STRING),
    DT_TEXT(DBPASSWORD, descr, MDB_STRING),
};
const MEMODB_REC kHelpRows[] = {
    DT_NUM(DBHELP, menu, MDB_INT),
    DT_TEXT(DBHELP, name, MDB_STRING),
    DT_TEXT(DBHELP, file, MDB_STRING),
    DT_TEXT(DBHELP, pos, MDB_STRING),
};
const MEMODB_REC kFwRows[] = {
    DT_TEXT(DBFW, name, MDB_STRING),
};
const MEMODB_REC kDinpRows[] = {
    DT_NUM(DBDIGINP, num, MDB_INT),
    DT_NUM(DBDIGINP, ipa, MDB_INT),
    DT_TEXT(DBDIGINP, descr, MDB_STRING),
    DT_NUM(DBDIGINP, push, MDB_INT),
};
const MEMODB_REC kDoutRows[] = {
    DT_NUM(DBDIGOUT, num, MDB_INT),
    DT_NUM(DBDIGOUT, ipa, MDB_INT),
    DT_TEXT(DBDIGOUT, descr, MDB_STRING),
};
// Serves two tables, so a change here affects analog inputs and outputs alike. Unlike in kParRows,
// min and max are real numbers here, whereas rMin and rMax are integers.
const MEMODB_REC kAinpRows[] = {
    DT_NUM(DBANAINP, num, MDB_INT),       DT_NUM(DBANAINP, ipa, MDB_INT),
    DT_TEXT(DBANAINP, descr, MDB_STRING), DT_NUM(DBANAINP, min, MDB_REAL),
    DT_NUM(DBANAINP, mid, MDB_REAL),      DT_NUM(DBANAINP, max, MDB_REAL),
    DT_TEXT(DBANAINP, um, MDB_STRING),    DT_NUM(DBANAINP, rMin, MDB_INT),
    DT_NUM(DBANAINP, rMax, MDB_INT),
};
const MEMODB_REC kSysRows[] = {
    DT_NUM(DBSYS, ipa, MDB_INT),
    DT_TEXT(DBSYS, name, MDB_STRING),
    DT_NUM(DBSYS, type, MDB_INT),
};
// Repeats the three columns of kSysRows, but with offsets into DBSYSCMD, so the rows of one cannot
// stand in for the other.
const MEMODB_REC kSysCmdRows[] = {
    DT_NUM(DBSYSCMD, ipa, MDB_INT),      DT_TEXT(DBSYSCMD, name, MDB_STRING),
    DT_NUM(DBSYSCMD, type, MDB_INT),     DT_NUM(DBSYSCMD, val, MDB_REAL),
    DT_NUM(DBSYSCMD, valDone, MDB_REAL), DT_NUM(DBSYSCMD, waitDone, MDB_INT),
};
const MEMODB_REC kPageRows[] = {
    DT_NUM(DBPAGE, id, MDB_INT),         DT_TEXT(DBPAGE, title, MDB_STRING),
    DT_TEXT(DBPAGE, source, MDB_STRING), DT_NUM(DBPAGE, level, MDB_INT),
    DT_NUM(DBPAGE, parent, MDB_INT),
};
const MEMODB_REC kDriveAddrRows[] = {
    DT_NUM(DBDRIVEADDR, addr, MDB_INT),
};
const MEMODB_REC kOptRows[] = {
    DT_TEXT(DBOPT, name, MDB_STRING), DT_TEXT(DBOPT, str1, MDB_STRING),
    DT_TEXT(DBOPT, str2, MDB_STRING), DT_TEXT(DBOPT, str3, MDB_STRING),
    DT_TEXT(DBOPT, str4, MDB_STRING), DT_TEXT(DBOPT, str5, MDB_STRING),
};
const MEMODB_REC kSeqRows[] = {
    DT_NUM(DBSEQ, idx, MDB_INT),
    DT_NUM(DBSEQ, ipa, MDB_INT),
};
const MEMODB_REC kStrRows[] = {
    DT_TEXT(DBSTR, name, MDB_STRING),
    DT_TEXT(DBSTR, val, MDB_STRING),
    DT_NUM(DBSTR, templ, MDB_INT),
};
const MEMODB_REC kMenuPosRows[] = {
    DT_NUM(DBMENUPOS, id, MDB_INT),
    DT_NUM(DBMENUPOS, ipa, MDB_INT),
};
// A third selection from DBPARS, starting with order, which neither kParRows nor kVarRows exposes.
// The offsets still refer to the full struct, so these rows apply to whole DBPARS records and not
// to a smaller one.
const MEMODB_REC kParSortRows[] = {
    DT_NUM(DBPARS, order, MDB_INT),     DT_NUM(DBPARS, ipa, MDB_INT),
    DT_TEXT(DBPARS, name, MDB_STRING),  DT_TEXT(DBPARS, typeParStr, MDB_TEXT),
    DT_TEXT(DBPARS, descr, MDB_STRING), DT_TEXT(DBPARS, shortDescr, MDB_STRING),
};

}  // namespace

#undef DT_TEXT
#undef DT_NUM

// std::size takes the length from the array, 3 for kVerRows, so an added row is counted without
// further edits. Each constant must name the same array twice; a mismatch would compile and give a
// wrong length.
const FieldTable kVerTable{kVerRows, static_cast<int>(std::size(kVerRows))};
const FieldTable kVernTable{kVernRows, static_cast<int>(std::size(kVernRows))};
const FieldTable kVersionTable{kVersionRows, static_cast<int>(std::size(kVersionRows))};
const FieldTable kParTable{kParRows, static_cast<int>(std::size(kParRows))};
const FieldTable kVarTable{kVarRows, static_cast<int>(std::size(kVarRows))};
const FieldTable kCalcTable{kCalcRows, static_cast<int>(std::size(kCalcRows))};
const FieldTable kEnumTable{kEnumRows, static_cast<int>(std::size(kEnumRows))};
const FieldTable kMenuTable{kMenuRows, static_cast<int>(std::size(kMenuRows))};
const FieldTable kCurrMenuTable{kCurrMenuRows, static_cast<int>(std::size(kCurrMenuRows))};
const FieldTable kAlaTable{kAlaRows, static_cast<int>(std::size(kAlaRows))};
const FieldTable kPasswTable{kPasswRows, static_cast<int>(std::size(kPasswRows))};
const FieldTable kHelpTable{kHelpRows, static_cast<int>(std::size(kHelpRows))};
const FieldTable kFwTable{kFwRows, static_cast<int>(std::size(kFwRows))};
const FieldTable kDinpTable{kDinpRows, static_cast<int>(std::size(kDinpRows))};
const FieldTable kDoutTable{kDoutRows, static_cast<int>(std::size(kDoutRows))};
const FieldTable kAinpTable{kAinpRows, static_cast<int>(std::size(kAinpRows))};
// DBANAOUT is DBANAINP: the analog outputs share the inputs' table.
const FieldTable kAoutTable{kAinpRows, static_cast<int>(std::size(kAinpRows))};
const FieldTable kSysTable{kSysRows, static_cast<int>(std::size(kSysRows))};
const FieldTable kSysCmdTable{kSysCmdRows, static_cast<int>(std::size(kSysCmdRows))};
const FieldTable kPageTable{kPageRows, static_cast<int>(std::size(kPageRows))};
const FieldTable kDriveAddrTable{kDriveAddrRows, static_cast<int>(std::size(kDriveAddrRows))};
const FieldTable kOptTable{kOptRows, static_cast<int>(std::size(kOptRows))};
const FieldTable kSeqTable{kSeqRows, static_cast<int>(std::size(kSeqRows))};
const FieldTable kStrTable{kStrRows, static_cast<int>(std::size(kStrRows))};
const FieldTable kMenuPosTable{kMenuPosRows, static_cast<int>(std::size(kMenuPosRows))};
// Covers the six rows of kParSortRows. The table refers to the array instead of copying it, which
// is sound because the array exists for the whole run.
const FieldTable kParSortTable{kParSortRows, static_cast<int>(std::size(kParSortRows))};

}  // namespace pardb
