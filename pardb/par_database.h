// One parameter file, loaded in either section layout and post-processed for
// the converters: construct, Reset(), Load(), PostLoad(), then read through
// the accessors. All accessors answer nullptr, false, 0 or an empty text when
// nothing is loaded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "outside/memo_db.h"
#include "pardb/par_text_db.h"
#include "pardb/records.h"
#include "pardb/tree_node.h"

namespace pardb {

class ParDatabase {
 public:
  ParDatabase();
  ParDatabase(const ParDatabase&) = delete;
  ParDatabase& operator=(const ParDatabase&) = delete;
  virtual ~ParDatabase();

  // Frees both trees and the event maps, drops both databases; format code -1,
  // version record zero.
  void Reset();
  // 0 on success, 1 when the file cannot be read or fits neither layout;
  // LastError() then gives "file:line: reason" (of the current-layout attempt).
  // A file above outside::kMaxTextDbFileBytes, or one that shows in its first
  // bytes that it is no text, is refused before it is read whole. Running out
  // of memory throws std::bad_alloc: the program reports it and ends.
  int Load(const std::string& file);
  // Derives types, flags, references, events, string maps, version and trees.
  // False only when nothing is loaded.
  bool PostLoad();

  const std::string& LastError() const { return m_strLastError; }
  // The file began with a UTF-8 byte-order mark: record texts are UTF-8, else
  // Windows-1252.
  bool IsUtf8() const;
  // A record text as UTF-8, for the XML writers.
  std::string ToUtf8(std::string_view text) const;

  // Parameters (PAR, and after PostLoad the variables too).
  int NumPars() const;
  DBPARS* GetPar(int i);
  const DBPARS* GetPar(int i) const;

  // m_version when the file holds exactly one VER or exactly one VERN record.
  const DBVER* GetVersion() const;
  // Why the loaded file states no usable version, or "" when it does (exactly
  // one VERSION, VER or VERN record): "no version record (VER, VERN or
  // VERSION)" when it has none, else which records there are too many of.
  std::string VersionProblem() const;
  // `name` of the first FW record, or "".
  std::string GetFirmware() const;

  int NumEnums() const;
  bool GetEnum(int i, DBENUM& out) const;
  // The first ENUM record with that id, or nullptr.
  const DBENUM* FindEnum(int id) const;
  int NumAlarms() const;
  bool GetAlarm(int i, DBALARM& out) const;
  int NumPasswords() const;
  bool GetPassword(int i, DBPASSWORD& out) const;
  int NumHelps() const;
  bool GetHelp(int i, DBHELP& out) const;
  int NumStrs() const;
  bool GetStr(int i, DBSTR& out) const;
  int NumMenuPos() const;
  bool GetMenuPos(int i, DBMENUPOS& out) const;
  // Sorted by idx after PostLoad.
  int NumSeq() const;
  bool GetSeq(int i, DBSEQ& out) const;
  int NumSys() const;
  bool GetSys(int i, DBSYS& out) const;
  int NumSysCmd() const;
  bool GetSysCmd(int i, DBSYSCMD& out) const;
  int NumMenus() const;
  bool GetMenu(int i, DBMENU& out) const;
  int NumPages() const;
  bool GetPage(int i, DBPAGE& out) const;
  const DBMENU* FindMenu(int id) const;
  const DBPAGE* FindPage(int id) const;
  // Event text `key` of parameter `ipa` (from its options), or "".
  std::string GetEvent(int ipa, const std::string& key) const;

  // The loaded database (current layout), or nullptr; for tools that need
  // sections without an accessor (CALC, I/O, OPT, ...).
  const CParTextDb* Database() const { return m_pDb.get(); }

  // Inserts `node` under the first menu node (pre-order) of `tree` with id
  // `parent_id`. False when there is none or that menu already has a child with
  // the same id and kind; the caller then frees `node`.
  static bool InsertTreeNode(TreeNode* node, TreeNode* tree, int parent_id);
  // Sets min (and max) of every parameter that refers to `ipa` by "P<ipa>" to
  // `value` formatted with "%.12g". Uses the reference index built by PostLoad.
  void ResolveLimitRef(int ipa, double value);

  // -1: nothing loaded; else the CheckVer result, or 100 when the file needed
  // the current layout.
  int m_nFormatCode = -1;
  bool m_bConvertedLayout = false;  // read with the older layout and converted
  DBVER m_version{};
  bool m_bVersionNumeric = false;  // from VERN: name holds the 32-bit id
  bool m_bVersionText = false;     // from VERSION
  std::string m_strVersionText;
  std::map<std::string, std::string> m_templateStrings;  // STR with templ != 0
  std::map<std::string, std::string> m_plainStrings;     // STR with templ == 0
  std::map<int, std::map<std::string, std::string>> m_events;
  std::unique_ptr<TreeNode> m_pMenuTree;
  std::unique_ptr<TreeNode> m_pPageTree;
  outside::CMemoSort m_sort;

 private:
  static void ConvertOldLayout(const CParTextDbOld& old, CParTextDb* db);
  void SetVersion();
  void BuildMenuTree();
  void BuildPageTree();

  std::unique_ptr<CParTextDb> m_pDb;
  std::unique_ptr<CParTextDb> m_pAltDb;
  std::string m_strLastError;
  bool m_bUtf8 = false;
  // (ipa, position) of every parameter whose min (max) names that ipa,
  // sorted: one flat list instead of a list per ipa in a map.
  std::vector<std::pair<int, int>> m_minRefs;
  std::vector<std::pair<int, int>> m_maxRefs;
};

}  // namespace pardb
