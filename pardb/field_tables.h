// Field tables: which file field fills which record member. Each section
// binds a prefix of its table (the older layout binds fewer PAR, VAR, SYSCMD
// and STR fields).
#pragma once

#include "outside/memo_db.h"

namespace pardb {

struct FieldTable {
  const outside::MEMODB_REC* rows;
  int count;
};

extern const FieldTable kVerTable, kVernTable, kVersionTable, kParTable, kVarTable, kCalcTable,
    kEnumTable, kMenuTable, kCurrMenuTable, kAlaTable, kPasswTable, kHelpTable, kFwTable,
    kDinpTable, kDoutTable, kAinpTable, kAoutTable, kSysTable, kSysCmdTable, kPageTable,
    kDriveAddrTable, kOptTable, kSeqTable, kStrTable, kMenuPosTable;

// Field counts of the older layout where they differ (prefixes of the tables).
inline constexpr int kParFieldsOld = 15;
inline constexpr int kVarFieldsOld = 12;
inline constexpr int kSysCmdFieldsOld = 4;
inline constexpr int kStrFieldsOld = 2;

// Six rows over DBPARS: order, ipa, name, typeParStr, descr, shortDescr.
extern const FieldTable kParSortTable;

}  // namespace pardb
