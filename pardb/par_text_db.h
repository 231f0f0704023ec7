// The two section layouts of a parameter file: the current one (25 sections)
// and the older one (23 sections, without VERSION and MENUPOS, and with fewer
// fields in PAR, VAR, SYSCMD and STR).
#pragma once

#include "outside/text_db.h"
#include "pardb/rec_def.h"
#include "pardb/records.h"

namespace pardb {

// Section indices of the current layout (CTextDb::RecArr).
enum ParSection {
  kSecVer = 0,
  kSecVern,
  kSecVersion,
  kSecPar,
  kSecVar,
  kSecCalc,
  kSecEnum,
  kSecMenu,
  kSecCurrMenu,
  kSecAla,
  kSecPassw,
  kSecHelp,
  kSecFw,
  kSecDinp,
  kSecDout,
  kSecAinp,
  kSecAout,
  kSecSys,
  kSecSysCmd,
  kSecPage,
  kSecDriveAddr,
  kSecOpt,
  kSecSeq,
  kSecStr,
  kSecMenuPos,
  kParSectionCount
};

// The 23 sections both layouts have, in the records of either layout.
struct ParSections {
  CRecDef<DBVER> m_ver;
  CRecDef<DBVERN> m_vern;
  CRecDef<DBPARS> m_par;
  CRecDef<DBPARS> m_var;
  CRecDef<DBCALC> m_calc;
  CRecDef<DBENUM> m_enum;
  CRecDef<DBMENU> m_menu;
  CRecDef<DBCURRMENU> m_currMenu;
  CRecDef<DBALARM> m_ala;
  CRecDef<DBPASSWORD> m_passw;
  CRecDef<DBHELP> m_help;
  CRecDef<DBFW> m_fw;
  CRecDef<DBDIGINP> m_dinp;
  CRecDef<DBDIGOUT> m_dout;
  CRecDef<DBANAINP> m_ainp;
  CRecDef<DBANAOUT> m_aout;
  CRecDef<DBSYS> m_sys;
  CRecDef<DBSYSCMD> m_sysCmd;
  CRecDef<DBPAGE> m_page;
  CRecDef<DBDRIVEADDR> m_driveAddr;
  CRecDef<DBOPT> m_opt;
  CRecDef<DBSEQ> m_seq;
  CRecDef<DBSTR> m_str;

  // Replaces the records of every section with those of `other`; the
  // section descriptions (field counts, keywords) stay.
  void CopyRecordsFrom(const ParSections& other);
};

class CParTextDb : public outside::CTextDb, public ParSections {
 public:
  // Sets the comment marker and separators and registers the sections. Safe
  // to call more than once: the definition list is rebuilt.
  void Init() override;

  CRecDef<DBVEREXT> m_version;
  CRecDef<DBMENUPOS> m_menuPos;

 protected:
  void ReserveRecords(const std::unordered_map<outside::CRecDefIntf*, int>& counts) override;
};

class CParTextDbOld : public outside::CTextDb, public ParSections {
 public:
  void Init() override;
};

}  // namespace pardb
