#include "pardb/par_text_db.h"

#include "pardb/field_tables.h"

namespace {

// Registers one section: bind its table prefix, append it to the definition
// list, set keyword and comment, count it, then lower the required count
// (SetNumRqFields turns a count above the field count into 0).
template <typename T>
void AddSection(std::vector<CRecDefIntf*>& defs, int& count, CRecDef<T>& def, const char* keyword,
                const FieldTable& table, int fields, int required, const char* comment) {
  def.Init(table.rows, fields);
  defs.push_back(&def);
  def.SetKeyword(keyword);
  ++count;
  if (comment != nullptr) def.SetComment(comment);
  if (required < fields) def.SetNumRqFields(required);
}

constexpr const char* kNoComment = nullptr;

}  // namespace

void CParTextDb::Init() {
  m_strCommentMarker = ";";
  m_strSeparators = "\t \"";
  m_recDefs.clear();
  m_nRecTypes = 0;
  AddSection(m_recDefs, m_nRecTypes, m_ver, "VER", kVerTable, 3, 3, ";\n;\tVersion record\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_vern, "VERN", kVernTable, 3, 3, kNoComment);
  AddSection(m_recDefs, m_nRecTypes, m_version, "VERSION", kVersionTable, 1, 1, kNoComment);
  AddSection(m_recDefs, m_nRecTypes, m_par, "PAR", kParTable, 17, 10,
             ";\n;\tParameters record\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_var, "VAR", kVarTable, 14, 10,
             ";\n;\tVariables record\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_calc, "CALC", kCalcTable, 2, 2, ";\n;\tEquations\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_enum, "ENUM", kEnumTable, 3, 3, ";\n;\tEnumeratives\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_menu, "MENU", kMenuTable, 4, 2,
             ";\n;\tMenu definition\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_currMenu, "CURRMENU", kCurrMenuTable, 2, 1,
             ";\n;\tCurrent menu\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_ala, "ALA", kAlaTable, 2, 2,
             ";\n;\tAlarms description\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_passw, "PASSW", kPasswTable, 3, 3, ";\n;\tPasswords\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_help, "HELP", kHelpTable, 4, 4, ";\n;\tHelp refs\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_fw, "FW", kFwTable, 1, 1, ";\n;\tFirmware file\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_dinp, "DINP", kDinpTable, 4, 4,
             ";\n;\tControl panel definition\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_dout, "DOUT", kDoutTable, 3, 3, kNoComment);
  AddSection(m_recDefs, m_nRecTypes, m_ainp, "AINP", kAinpTable, 9, 9, kNoComment);
  AddSection(m_recDefs, m_nRecTypes, m_aout, "AOUT", kAoutTable, 9, 9, kNoComment);
  AddSection(m_recDefs, m_nRecTypes, m_sys, "SYS", kSysTable, 3, 3,
             ";\n;\tSystem commands record\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_sysCmd, "SYSCMD", kSysCmdTable, 6, 6,
             ";\n;\tSystem commands record values\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_page, "PAGE", kPageTable, 5, 5,
             ";\n;\tSupervisor page\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_driveAddr, "DRIVEADDR", kDriveAddrTable, 1, 1,
             ";\n;\tDrive address\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_opt, "OPT", kOptTable, 6, 6, ";\n;\tOptions\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_seq, "SEQ", kSeqTable, 2, 2, ";\n;\tWrite sequence\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_str, "STR", kStrTable, 3, 2, ";\n;\tVariable string\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_menuPos, "MENUPOS", kMenuPosTable, 2, 2,
             ";\n;\tMenu order definition\n;\n");
}

void CParTextDbOld::Init() {
  m_strCommentMarker = ";";
  m_strSeparators = "\t \"";
  m_recDefs.clear();
  m_nRecTypes = 0;
  AddSection(m_recDefs, m_nRecTypes, m_ver, "VER", kVerTable, 3, 3, ";\n;\tVersion record\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_vern, "VERN", kVernTable, 3, 3, kNoComment);
  AddSection(m_recDefs, m_nRecTypes, m_par, "PAR", kParTable, kParFieldsOld, 10,
             ";\n;\tParameters record\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_var, "VAR", kVarTable, kVarFieldsOld, 10,
             ";\n;\tVariables record\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_calc, "CALC", kCalcTable, 2, 2, ";\n;\tEquations\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_enum, "ENUM", kEnumTable, 3, 3, ";\n;\tEnumeratives\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_menu, "MENU", kMenuTable, 4, 2,
             ";\n;\tMenu definition\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_currMenu, "CURRMENU", kCurrMenuTable, 2, 1,
             ";\n;\tCurrent menu\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_ala, "ALA", kAlaTable, 2, 2,
             ";\n;\tAlarms description\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_passw, "PASSW", kPasswTable, 3, 3, ";\n;\tPasswords\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_help, "HELP", kHelpTable, 4, 4, ";\n;\tHelp refs\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_fw, "FW", kFwTable, 1, 1, ";\n;\tFirmware file\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_dinp, "DINP", kDinpTable, 4, 4,
             ";\n;\tControl panel definition\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_dout, "DOUT", kDoutTable, 3, 3, kNoComment);
  AddSection(m_recDefs, m_nRecTypes, m_ainp, "AINP", kAinpTable, 9, 9, kNoComment);
  AddSection(m_recDefs, m_nRecTypes, m_aout, "AOUT", kAoutTable, 9, 9, kNoComment);
  AddSection(m_recDefs, m_nRecTypes, m_sys, "SYS", kSysTable, 3, 3,
             ";\n;\tSystem commands record\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_sysCmd, "SYSCMD", kSysCmdTable, kSysCmdFieldsOld, 4,
             ";\n;\tSystem commands record values\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_page, "PAGE", kPageTable, 5, 5,
             ";\n;\tSupervisor page\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_driveAddr, "DRIVEADDR", kDriveAddrTable, 1, 1,
             ";\n;\tDrive address\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_opt, "OPT", kOptTable, 6, 1, ";\n;\tOptions\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_seq, "SEQ", kSeqTable, 2, 2, ";\n;\tWrite sequence\n;\n");
  AddSection(m_recDefs, m_nRecTypes, m_str, "STR", kStrTable, kStrFieldsOld, 2,
             ";\n;\tVariable string\n;\n");
}
