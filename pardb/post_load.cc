// ParDatabase::PostLoad: what the writers need, derived from the records.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <span>

#include "base/number_text.h"
#include "outside/program_error.h"
#include "outside/resources.h"
#include "outside/tok_string.h"
#include "pardb/option_events.h"
#include "pardb/par_database.h"
#include "pardb/tree_index.h"

using outside::CTokString;
using outside::GetResourceString;
using base::LeadingInt;
using base::LeadingIntIfAny;
using base::LeadingReal;
using outside::ProgramError;
namespace res = outside::res;

namespace pardb {

namespace {

template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

// "P<ipa>" names the parameter whose value is the limit; -1 = no reference.
// A "P" without a number after it is no reference.
int32_t LimitRef(const char* limit) {
  if (limit[0] != 'P') return -1;
  return LeadingIntIfAny(limit + 1).value_or(-1);
}

// Parameter type from typeParStr: "<type>", "20.<length>", "30.<type>"
// (a command) or "31.<type>".
void DecodeType(DBPARS& p) {
  CTokString toks(p.typeParStr, ".");
  if (toks.NumToks() == 0) {
    p.parType = 1;
    return;
  }
  p.parType = LeadingInt(toks[0]);
  if (p.parType == 20) {
    p.extStrLen = LeadingInt(toks[1]);
  } else if (p.parType == 30 || p.parType == 31) {
    if (toks.NumToks() == 2) {
      p.isCommand = p.parType == 30;
      p.parType = LeadingInt(toks[1]);
    } else {
      p.parType = 1;
    }
  }
}

// The entries of a sorted (ipa, position) list that name `ipa`.
std::span<const std::pair<int, int>> ReferencesTo(const std::vector<std::pair<int, int>>& refs,
                                                  int ipa) {
  const auto first = std::lower_bound(refs.begin(), refs.end(), std::pair<int, int>(ipa, INT_MIN));
  auto last = first;
  while (last != refs.end() && last->first == ipa) ++last;
  return {first, last};
}

}  // namespace

bool ParDatabase::PostLoad() {
  if (!m_pDb) return false;
  CParTextDb& db = *m_pDb;

  if (db.m_currMenu.GetSize() == 0) {
    DBCURRMENU current{};
    current.menu = -1;
    db.m_currMenu.Add(current);
  }
  if (db.m_menu.GetSize() == 0) {
    DBMENU root{};
    SetText(root.name, GetResourceString(res::kAllParameters));
    db.m_menu.Add(root);
  }

  // Variables are read-only parameters without limits, listed after PAR.
  for (DBPARS& v : db.m_var.Records()) {
    v.readOnly = true;
    SetText(v.min, "*");
    SetText(v.max, "*");
  }
  db.m_par.Append(db.m_var);
  db.m_var.RemoveAll();

  // One pass over the (large) parameter records for everything that depends
  // on a single parameter: derived members, type, events and the index of
  // limit references.
  RecordArray<DBPARS>& pars = db.m_par.Records();
  m_minRefs.clear();
  m_maxRefs.clear();
  for (size_t i = 0; i < pars.size(); ++i) {
    DBPARS& p = pars[i];
    p.order = static_cast<int32_t>(i);
    p.value = LeadingReal(p.valStr);
    p.minIpa = LimitRef(p.min);
    p.maxIpa = LimitRef(p.max);
    if (p.shortDescr[0] == '\0') SetText(p.shortDescr, p.name);
    DecodeType(p);
    if (p.options[0] != '\0' && std::strchr(p.options, '=') != nullptr) {
      std::map<std::string, std::string> events;
      if (ParseOptionEvents(p.options, &events) > 0) m_events[p.ipa] = std::move(events);
    }
    if (p.minIpa != -1) m_minRefs.emplace_back(p.minIpa, static_cast<int>(i));
    if (p.maxIpa != -1) m_maxRefs.emplace_back(p.maxIpa, static_cast<int>(i));
  }
  std::sort(m_minRefs.begin(), m_minRefs.end());
  std::sort(m_maxRefs.begin(), m_maxRefs.end());

  std::stable_sort(db.m_seq.Records().begin(), db.m_seq.Records().end(),
                   [](const DBSEQ& a, const DBSEQ& b) { return a.idx < b.idx; });

  m_templateStrings.clear();
  m_plainStrings.clear();
  for (const DBSTR& s : db.m_str.Records()) {
    (s.templ != 0 ? m_templateStrings : m_plainStrings)[s.name] = s.val;
  }

  SetVersion();

  for (const DBPARS& p : pars) ResolveLimitRef(p.ipa, p.value);

  m_pMenuTree.reset();
  BuildMenuTree();
  BuildPageTree();
  return true;
}

// The version comes from exactly one VERSION, VER or VERN record, in that
// order of preference. A file with a VERSION record and exactly one VER or
// VERN record also gets that record in m_version, so that GetVersion() never
// hands out zeros for a version the file does state.
void ParDatabase::SetVersion() {
  const CParTextDb& db = *m_pDb;
  std::memset(&m_version, 0, sizeof m_version);
  if (db.m_version.GetSize() == 1) {
    m_strVersionText = db.m_version[0].vers;
    m_bVersionText = true;
  }
  if (db.m_ver.GetSize() == 1) {
    m_version = db.m_ver[0];
  } else if (db.m_vern.GetSize() == 1) {
    const DBVERN& vern = db.m_vern[0];
    static_assert(sizeof vern.id <= sizeof m_version.name);
    std::memcpy(m_version.name, &vern.id, sizeof vern.id);
    m_version.vers1 = vern.vers1;
    m_version.vers2 = vern.vers2;
    m_bVersionNumeric = true;
  }
}

// Both limits that name `ipa` take its value: a parameter whose min and max
// refer to the same parameter gets both replaced.
void ParDatabase::ResolveLimitRef(int ipa, double value) {
  if (!m_pDb || ipa == -1) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", value);
  RecordArray<DBPARS>& pars = m_pDb->m_par.Records();
  for (auto [ref, i] : ReferencesTo(m_minRefs, ipa)) SetText(pars[i].min, text);
  for (auto [ref, i] : ReferencesTo(m_maxRefs, ipa)) SetText(pars[i].max, text);
}

void ParDatabase::BuildMenuTree() {
  if (m_pMenuTree) {
    ProgramError("ParDatabase", __LINE__, "menu tree already built");
    return;
  }
  const RecordArray<DBMENU>& menus = m_pDb->m_menu.Records();
  if (menus.empty()) return;
  // The menu with id 0 is the root; the records before it come last.
  size_t r = 0;
  while (r < menus.size() && menus[r].id != 0) ++r;
  if (r == menus.size()) r = 0;

  m_pMenuTree = std::make_unique<TreeNode>(true, menus[r].id, menus[r].parent);
  const size_t nodes =
      menus.size() + m_pDb->m_menuPos.Records().size() + m_pDb->m_par.Records().size();
  TreeIndex index(m_pMenuTree.get(), nodes);
  auto insert = [&index](bool is_menu, int id, int parent_id) {
    auto node = std::make_unique<TreeNode>(is_menu, id, parent_id);
    if (index.Insert(node.get(), parent_id)) node.release();  // dropped otherwise
  };
  for (size_t k = 1; k < menus.size(); ++k) {
    const DBMENU& m = menus[(r + k) % menus.size()];
    insert(true, m.id, m.parent);
  }
  for (const DBMENUPOS& mp : m_pDb->m_menuPos.Records()) insert(false, mp.ipa, mp.id);
  for (const DBPARS& p : m_pDb->m_par.Records()) {
    CTokString menu_ids(p.menus, ".");
    for (int t = 0; t < menu_ids.NumToks(); ++t) insert(false, p.ipa, LeadingInt(menu_ids[t]));
  }
}

void ParDatabase::BuildPageTree() {
  if (m_pPageTree) {
    ProgramError("ParDatabase", __LINE__, "page tree already built");
    return;
  }
  const RecordArray<DBPAGE>& pages = m_pDb->m_page.Records();
  if (pages.empty()) return;
  m_pPageTree = std::make_unique<TreeNode>(true, pages[0].id, pages[0].parent);
  TreeIndex index(m_pPageTree.get());
  for (size_t k = 1; k < pages.size(); ++k) {
    auto node = std::make_unique<TreeNode>(true, pages[k].id, pages[k].parent);
    if (index.Insert(node.get(), pages[k].parent)) node.release();
  }
}

}  // namespace pardb
