#include "pardb/par_text_db.h"

#include <type_traits>

#include "pardb/field_tables.h"

using outside::CRecDefIntf;

namespace pardb {

namespace {

// Appends sections to a database's definition list in registration order.
class SectionList {
 public:
  SectionList(std::vector<CRecDefIntf*>& defs, int& count) : m_defs(defs), m_count(count) {
    m_defs.clear();
    m_count = 0;
  }

  // Binds the first `fields` rows of `table`, appends the section, sets its
  // keyword and comment, counts it, then lowers the required count
  // (SetNumRqFields turns a count above the field count into 0).
  template <typename T>
  void Add(CRecDef<T>& def, const char* keyword, const FieldTable& table, int fields, int required,
           const char* comment = nullptr) {
    def.Init(table.rows, fields);
    m_defs.push_back(&def);
    def.SetKeyword(keyword);
    ++m_count;
    if (comment != nullptr) def.SetComment(comment);
    if (required < fields) def.SetNumRqFields(required);
  }

 private:
  std::vector<CRecDefIntf*>& m_defs;
  int& m_count;
};

// Both layouts in one list: the older one lacks VERSION and MENUPOS and binds
// fewer fields in PAR, VAR, SYSCMD and STR; its OPT needs only one field.
template <typename Db>
void RegisterSections(Db& db, SectionList& list) {
  constexpr bool kCurrent = std::is_same_v<Db, CParTextDb>;
  list.Add(db.m_ver, "VER", kVerTable, 3, 3, ";\n;\tVersion record\n;\n");
  list.Add(db.m_vern, "VERN", kVernTable, 3, 3);
  if constexpr (kCurrent) list.Add(db.m_version, "VERSION", kVersionTable, 1, 1);
  list.Add(db.m_par, "PAR", kParTable, kCurrent ? kParTable.count : kParFieldsOld, 10,
           ";\n;\tParameters record\n;\n");
  list.Add(db.m_var, "VAR", kVarTable, kCurrent ? kVarTable.count : kVarFieldsOld, 10,
           ";\n;\tVariables record\n;\n");
  list.Add(db.m_calc, "CALC", kCalcTable, 2, 2, ";\n;\tEquations\n;\n");
  list.Add(db.m_enum, "ENUM", kEnumTable, 3, 3, ";\n;\tEnumeratives\n;\n");
  list.Add(db.m_menu, "MENU", kMenuTable, 4, 2, ";\n;\tMenu definition\n;\n");
  list.Add(db.m_currMenu, "CURRMENU", kCurrMenuTable, 2, 1, ";\n;\tCurrent menu\n;\n");
  list.Add(db.m_ala, "ALA", kAlaTable, 2, 2, ";\n;\tAlarms description\n;\n");
  list.Add(db.m_passw, "PASSW", kPasswTable, 3, 3, ";\n;\tPasswords\n;\n");
  list.Add(db.m_help, "HELP", kHelpTable, 4, 4, ";\n;\tHelp refs\n;\n");
  list.Add(db.m_fw, "FW", kFwTable, 1, 1, ";\n;\tFirmware file\n;\n");
  list.Add(db.m_dinp, "DINP", kDinpTable, 4, 4, ";\n;\tControl panel definition\n;\n");
  list.Add(db.m_dout, "DOUT", kDoutTable, 3, 3);
  list.Add(db.m_ainp, "AINP", kAinpTable, 9, 9);
  list.Add(db.m_aout, "AOUT", kAoutTable, 9, 9);
  list.Add(db.m_sys, "SYS", kSysTable, 3, 3, ";\n;\tSystem commands record\n;\n");
  const int sys_cmd_fields = kCurrent ? kSysCmdTable.count : kSysCmdFieldsOld;
  list.Add(db.m_sysCmd, "SYSCMD", kSysCmdTable, sys_cmd_fields, sys_cmd_fields,
           ";\n;\tSystem commands record values\n;\n");
  list.Add(db.m_page, "PAGE", kPageTable, 5, 5, ";\n;\tSupervisor page\n;\n");
  list.Add(db.m_driveAddr, "DRIVEADDR", kDriveAddrTable, 1, 1, ";\n;\tDrive address\n;\n");
  list.Add(db.m_opt, "OPT", kOptTable, 6, kCurrent ? 6 : 1, ";\n;\tOptions\n;\n");
  list.Add(db.m_seq, "SEQ", kSeqTable, 2, 2, ";\n;\tWrite sequence\n;\n");
  list.Add(db.m_str, "STR", kStrTable, kCurrent ? kStrTable.count : kStrFieldsOld, 2,
           ";\n;\tVariable string\n;\n");
  if constexpr (kCurrent) {
    list.Add(db.m_menuPos, "MENUPOS", kMenuPosTable, 2, 2, ";\n;\tMenu order definition\n;\n");
  }
}

}  // namespace

void CParTextDb::Init() {
  SetSyntax(";", "\t \"");
  SectionList list(m_recDefs, m_nRecTypes);
  RegisterSections(*this, list);
}

// ParDatabase::PostLoad appends the variables to the parameters. With room
// for both from the start, the (large) parameter list is not copied then.
void CParTextDb::ReserveRecords(const std::unordered_map<CRecDefIntf*, int>& counts) {
  auto count = [&counts](CRecDefIntf* def) {
    const auto it = counts.find(def);
    return it == counts.end() ? 0 : it->second;
  };
  m_par.Reserve(count(&m_par) + count(&m_var));
  CTextDb::ReserveRecords(counts);
}

void CParTextDbOld::Init() {
  SetSyntax(";", "\t \"");
  SectionList list(m_recDefs, m_nRecTypes);
  RegisterSections(*this, list);
}

void ParSections::CopyRecordsFrom(const ParSections& other) {
  m_ver.Copy(other.m_ver);
  m_vern.Copy(other.m_vern);
  m_par.Copy(other.m_par);
  m_var.Copy(other.m_var);
  m_calc.Copy(other.m_calc);
  m_enum.Copy(other.m_enum);
  m_menu.Copy(other.m_menu);
  m_currMenu.Copy(other.m_currMenu);
  m_ala.Copy(other.m_ala);
  m_passw.Copy(other.m_passw);
  m_help.Copy(other.m_help);
  m_fw.Copy(other.m_fw);
  m_dinp.Copy(other.m_dinp);
  m_dout.Copy(other.m_dout);
  m_ainp.Copy(other.m_ainp);
  m_aout.Copy(other.m_aout);
  m_sys.Copy(other.m_sys);
  m_sysCmd.Copy(other.m_sysCmd);
  m_page.Copy(other.m_page);
  m_driveAddr.Copy(other.m_driveAddr);
  m_opt.Copy(other.m_opt);
  m_seq.Copy(other.m_seq);
  m_str.Copy(other.m_str);
}

}  // namespace pardb
