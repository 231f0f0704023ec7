#include "pardb/par_database.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <new>

#include "base/encoding.h"
#include "base/read_file.h"
#include "pardb/field_tables.h"
#include "pardb/tree_index.h"

using outside::CTextDb;

namespace pardb {

namespace {

// Copy-out accessor of a section: false when `i` is out of range.
template <typename T>
bool CopyRecord(const CRecDef<T>* def, int i, T& out) {
  // The range test must precede the indexing; on false `out` keeps what it held. With 3 records, 2
  // is the last valid index, and both 3 and -1 answer false.
  if (!def || i < 0 || i >= def->GetSize()) return false;
  out = (*def)[i];
  return true;
}

// The first record whose id is `id`, or nullptr.
template <typename T>
const T* FindById(const CRecDef<T>* def, int id) {
  // A linear scan in record order, so of two records with id 7 the earlier one wins. The result
  // points into the section, so it must not outlive the database.
  if (!def) return nullptr;
  for (const T& rec : def->Records()) {
    if (rec.id == id) return &rec;
  }
  return nullptr;
}

template <typename T>
int Count(const CRecDef<T>* def) {
  return def ? def->GetSize() : 0;
}

}  // namespace

// Reset and Load leave m_sort alone, so this one binding serves every later load.
ParDatabase::ParDatabase() { m_sort.Init(kParSortTable.rows, kParSortTable.count); }

ParDatabase::~ParDatabase() { Reset(); }

// The last error text is not cleared here, so LastError still answers after a Reset.
void ParDatabase::Reset() {
  m_pMenuTree.reset();
  m_pPageTree.reset();
  m_events.clear();
  m_pDb.reset();
  m_pAltDb.reset();
  m_minRefs.clear();
  m_maxRefs.clear();
  m_nFormatCode = -1;
  // Clears the whole record, name bytes included, because for a VERN file the name holds a binary
  // id and not text.
  std::memset(&m_version, 0, sizeof m_version);
}

int ParDatabase::Load(const std::string& file) {
  m_bVersionNumeric = false;
  m_bVersionText = false;
  m_strVersionText.clear();
  m_events.clear();
  m_strLastError.clear();

  // One reading serves the check and both layouts.
  const base::FileContent content = CTextDb::ReadText(file);
  if (!content) {
    m_strLastError = content.Message();
    return 1;
  }
  const std::string& bytes = content.bytes;
  int check = CTextDb::CheckText(file, bytes, &m_strLastError);
  if (check == -1) return 1;
  m_nFormatCode = check;
  m_bConvertedLayout = false;

  // The older layout is tried first: a current-layout file fails against it
  // as soon as it uses a section or field the older one lacks.
  // Running out of memory is no fault of the file (and the other layout
  // would need as much): it goes to the program, which says so and ends.
  auto old = std::make_unique<CParTextDbOld>();
  bool old_fits = false;
  try {
    old_fits = old->LoadText(file, bytes) != 0;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    old_fits = false;
  }

  auto current = std::make_unique<CParTextDb>();
  if (!old_fits) {
    old.reset();
    try {
      if (current->LoadText(file, bytes) == 0) {
        // This reason, not the older layout's, is the one a user can act on.
        m_strLastError = current->LastError();
        if (!m_pDb) m_nFormatCode = -1;
        return 1;
      }
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      m_strLastError = file + ": " + e.what();
      std::cerr << "Error: " << m_strLastError << std::endl;
      if (!m_pDb) m_nFormatCode = -1;
      return 1;
    }
    m_nFormatCode = 100;
    m_bUtf8 = current->IsUtf8();
  } else {
    m_bConvertedLayout = true;
    current->Init();
    ConvertOldLayout(*old, current.get());
    m_bUtf8 = old->IsUtf8();
  }
  m_pAltDb = std::move(m_pDb);
  m_pDb = std::move(current);
  return 0;
}

// Each older section replaces the same-named current one; members the older
// layout has no field for stay zero. VERSION and MENUPOS stay empty.
void ParDatabase::ConvertOldLayout(const CParTextDbOld& old, CParTextDb* db) {
  db->CopyRecordsFrom(old);
}

// Reset does not clear m_bUtf8, so the test of m_pDb is what makes an emptied object answer false.
bool ParDatabase::IsUtf8() const { return m_pDb && m_bUtf8; }

std::string ParDatabase::ToUtf8(std::string_view text) const {
  return base::ToUtf8(text, IsUtf8());
}

int ParDatabase::NumPars() const { return m_pDb ? m_pDb->m_par.GetSize() : 0; }

// The pointer leads to the stored record itself, so a caller's changes show in every later read.
DBPARS* ParDatabase::GetPar(int i) {
  return m_pDb ? static_cast<DBPARS*>(m_pDb->m_par.RecPtr(i)) : nullptr;
}

const DBPARS* ParDatabase::GetPar(int i) const { return const_cast<ParDatabase*>(this)->GetPar(i); }

// Only the section counts are tested here. Two VER records and one VERN record still give a
// version, and between Load and PostLoad the record returned is not yet filled from this file.
const DBVER* ParDatabase::GetVersion() const {
  if (!m_pDb) return nullptr;
  return (m_pDb->m_ver.GetSize() == 1 || m_pDb->m_vern.GetSize() == 1) ? &m_version : nullptr;
}

// Call it after PostLoad: m_bVersionText is still false straight after Load, so a lone VERSION
// record would be listed as a problem.
std::string ParDatabase::VersionProblem() const {
  if (m_bVersionText || GetVersion()) return {};
  const std::pair<const char*, int> kinds[] = {
      {"VER", m_pDb ? m_pDb->m_ver.GetSize() : 0},
      {"VERN", m_pDb ? m_pDb->m_vern.GetSize() : 0},
      {"VERSION", m_pDb ? m_pDb->m_version.GetSize() : 0},
  };
  // Only counts above one get here: a single record of any kind is the version.
  std::vector<std::string> counts;
  for (const auto& [name, count] : kinds) {
    if (count > 0) counts.push_back(std::to_string(count) + " " + name + " records");
  }
  if (counts.empty()) return "no version record (VER, VERN or VERSION)";
  std::string listed = counts.front();
  for (size_t i = 1; i < counts.size(); ++i) {
    // With three entries, i = 1 adds a comma and i = 2 adds " and ", which gives "a, b and c".
    listed += (i + 1 == counts.size() ? " and " : ", ") + counts[i];
  }
  return listed + ", but the version must stand in exactly one VER, VERN or VERSION record";
}

std::string ParDatabase::GetFirmware() const {
  if (!m_pDb || m_pDb->m_fw.GetSize() == 0) return {};
  return m_pDb->m_fw[0].name;
}

// Yields the address of a section, or null when nothing is loaded; the helpers above turn that
// null into 0, false or nullptr.
#define DT_DB(member) (m_pDb ? &m_pDb->member : nullptr)

int ParDatabase::NumEnums() const { return Count(DT_DB(m_enum)); }
bool ParDatabase::GetEnum(int i, DBENUM& out) const { return CopyRecord(DT_DB(m_enum), i, out); }
int ParDatabase::NumAlarms() const { return Count(DT_DB(m_ala)); }
bool ParDatabase::GetAlarm(int i, DBALARM& out) const { return CopyRecord(DT_DB(m_ala), i, out); }
int ParDatabase::NumPasswords() const { return Count(DT_DB(m_passw)); }
bool ParDatabase::GetPassword(int i, DBPASSWORD& out) const {
  return CopyRecord(DT_DB(m_passw), i, out);
}
int ParDatabase::NumHelps() const { return Count(DT_DB(m_help)); }
bool ParDatabase::GetHelp(int i, DBHELP& out) const { return CopyRecord(DT_DB(m_help), i, out); }
int ParDatabase::NumStrs() const { return Count(DT_DB(m_str)); }
bool ParDatabase::GetStr(int i, DBSTR& out) const { return CopyRecord(DT_DB(m_str), i, out); }
int ParDatabase::NumMenuPos() const { return Count(DT_DB(m_menuPos)); }
bool ParDatabase::GetMenuPos(int i, DBMENUPOS& out) const {
  return CopyRecord(DT_DB(m_menuPos), i, out);
}
int ParDatabase::NumSeq() const { return Count(DT_DB(m_seq)); }
bool ParDatabase::GetSeq(int i, DBSEQ& out) const { return CopyRecord(DT_DB(m_seq), i, out); }
int ParDatabase::NumSys() const { return Count(DT_DB(m_sys)); }
bool ParDatabase::GetSys(int i, DBSYS& out) const { return CopyRecord(DT_DB(m_sys), i, out); }
int ParDatabase::NumSysCmd() const { return Count(DT_DB(m_sysCmd)); }
bool ParDatabase::GetSysCmd(int i, DBSYSCMD& out) const {
  return CopyRecord(DT_DB(m_sysCmd), i, out);
}
int ParDatabase::NumMenus() const { return Count(DT_DB(m_menu)); }
bool ParDatabase::GetMenu(int i, DBMENU& out) const { return CopyRecord(DT_DB(m_menu), i, out); }
int ParDatabase::NumPages() const { return Count(DT_DB(m_page)); }
bool ParDatabase::GetPage(int i, DBPAGE& out) const { return CopyRecord(DT_DB(m_page), i, out); }

const DBENUM* ParDatabase::FindEnum(int id) const { return FindById(DT_DB(m_enum), id); }
const DBMENU* ParDatabase::FindMenu(int id) const { return FindById(DT_DB(m_menu), id); }
const DBPAGE* ParDatabase::FindPage(int id) const { return FindById(DT_DB(m_page), id); }

#undef DT_DB

// An unknown parameter and an unknown key both give an empty text. ParseOptionEvents stores no
// empty values, so for its pairs an empty answer means the key is absent.
std::string ParDatabase::GetEvent(int ipa, const std::string& key) const {
  auto par = m_events.find(ipa);
  if (par == m_events.end()) return {};
  auto text = par->second.find(key);
  return text == par->second.end() ? std::string() : text->second;
}

// The index is built anew from `tree` on each call, so nothing is carried over between insertions.
bool ParDatabase::InsertTreeNode(TreeNode* node, TreeNode* tree, int parent_id) {
  if (!node || !tree) return false;
  TreeIndex index(tree);
  return index.Insert(node, parent_id);
}

}  // namespace pardb
