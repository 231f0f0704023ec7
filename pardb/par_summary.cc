#include "pardb/par_summary.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "pardb/par_database.h"

using outside::CRecDefIntf;

namespace pardb {

namespace {

void WriteVersion(const ParDatabase& db, std::ostream& out) {
  out << "version: ";
  const DBVER* v = db.GetVersion();
  if (db.m_bVersionText) {
    out << '"' << db.ToUtf8(db.m_strVersionText) << '"';
  } else if (v && db.m_bVersionNumeric) {
    int32_t id;
    std::memcpy(&id, v->name, sizeof id);
    out << id << ' ' << v->vers1 << ' ' << v->vers2;
  } else if (v) {
    out << db.ToUtf8(std::string(v->name, strnlen(v->name, sizeof v->name))) << ' ' << v->vers1
        << ' ' << v->vers2;
  } else {
    out << "none";
  }
  out << '\n';
}

// Deeper levels are not indented further but numbered, so the output of a
// deep tree stays proportional to the tree instead of to its depth squared.
constexpr int kMaxIndentedDepth = 32;

// The menu names or page titles by id, the first record of an id winning,
// so that a tree of n menus costs n lookups rather than n searches.
std::unordered_map<int, std::string> TitlesById(const ParDatabase& db, bool pages) {
  std::unordered_map<int, std::string> titles;
  int count = pages ? db.NumPages() : db.NumMenus();
  for (int i = 0; i < count; ++i) {
    if (pages) {
      DBPAGE page;
      if (db.GetPage(i, page)) titles.emplace(page.id, db.ToUtf8(page.title));
    } else {
      DBMENU menu;
      if (db.GetMenu(i, menu)) titles.emplace(menu.id, db.ToUtf8(menu.name));
    }
  }
  return titles;
}

// Menu nodes by id and name, parameter nodes by ipa; depth-first without
// recursion so a deep tree cannot exhaust the stack.
void WriteTree(const ParDatabase& db, const TreeNode* root, bool pages, std::ostream& out) {
  std::unordered_map<int, std::string> titles = TitlesById(db, pages);
  std::vector<std::pair<const TreeNode*, int>> pending;
  if (root) pending.push_back({root, 1});
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    out << std::string(2 * std::min(depth, kMaxIndentedDepth), ' ');
    if (depth > kMaxIndentedDepth) out << "(level " << depth << ") ";
    if (!node->m_bMenu) {
      out << "P" << node->m_nId << '\n';
    } else {
      auto title = titles.find(node->m_nId);
      out << (pages ? "page " : "menu ") << node->m_nId << ' '
          << (title == titles.end() ? "" : title->second) << '\n';
    }
    if (node->m_pNext) pending.push_back({node->m_pNext, depth});
    if (node->m_pChild) pending.push_back({node->m_pChild, depth + 1});
  }
}

}  // namespace

void WriteParSummary(const ParDatabase& db, std::ostream& out) {
  out << "format code: " << db.m_nFormatCode << '\n';
  out << "layout: " << (db.m_bConvertedLayout ? "older, converted" : "current") << '\n';
  out << "encoding: " << (db.IsUtf8() ? "UTF-8" : "Windows-1252") << '\n';
  WriteVersion(db, out);
  std::string firmware = db.GetFirmware();
  if (!firmware.empty()) out << "firmware: " << db.ToUtf8(firmware) << '\n';
  int variables = 0;
  for (int i = 0; i < db.NumPars(); ++i) variables += db.GetPar(i)->readOnly ? 1 : 0;
  out << "parameters: " << db.NumPars() << " (" << variables << " variables)\n";
  out << "sections:\n";
  if (const CParTextDb* tdb = db.Database()) {
    for (int i = 0; i < tdb->RecTypes(); ++i) {
      const CRecDefIntf* def = tdb->RecArr(i);
      out << "  " << def->Keyword() << ' ' << def->NumRecs() << '\n';
    }
  }
  out << "menu tree:\n";
  WriteTree(db, db.m_pMenuTree.get(), false, out);
  out << "page tree:\n";
  WriteTree(db, db.m_pPageTree.get(), true, out);
}

}  // namespace pardb
