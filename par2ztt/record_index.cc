#include "par2ztt/record_index.h"

using pardb::DBENUM;
using pardb::DBMENU;
using pardb::DBMENUPOS;
using pardb::DBPAGE;
using pardb::DBSEQ;
using pardb::ParDatabase;

namespace par2ztt {

namespace {

const std::vector<RecordIndex::MenuMembership> kNoMemberships;

}  // namespace

RecordIndex::RecordIndex(const ParDatabase& db) {
  // A later SEQ record for the same ipa overwrites: the last one counts.
  DBSEQ seq{};
  for (int i = 0; i < db.NumSeq(); ++i) {
    if (db.GetSeq(i, seq)) m_writeOrder[seq.ipa] = i;
  }

  std::unordered_map<int, int> recordsPerMenu;
  DBMENUPOS pos{};
  for (int i = 0; i < db.NumMenuPos(); ++i) {
    if (!db.GetMenuPos(i, pos)) continue;
    const int position = recordsPerMenu[pos.id]++;
    const int order = m_menuOrder.try_emplace(Key(pos.id, pos.ipa), position).first->second;
    m_memberships[pos.ipa].push_back({pos.id, order});
  }

  DBENUM enumRec{};
  for (int i = 0; i < db.NumEnums(); ++i) {
    if (db.GetEnum(i, enumRec)) m_enums.try_emplace(enumRec.id, enumRec);
  }
  DBMENU menu{};
  for (int i = 0; i < db.NumMenus(); ++i) {
    if (db.GetMenu(i, menu)) m_menus.try_emplace(menu.id, menu);
  }
  DBPAGE page{};
  for (int i = 0; i < db.NumPages(); ++i) {
    if (db.GetPage(i, page)) m_pages.try_emplace(page.id, page);
  }
}

int RecordIndex::WriteOrder(int ipa) const {
  const auto it = m_writeOrder.find(ipa);
  return it == m_writeOrder.end() ? -1 : it->second;
}

int RecordIndex::MenuOrder(int menuId, int ipa) const {
  const auto it = m_menuOrder.find(Key(menuId, ipa));
  return it == m_menuOrder.end() ? -1 : it->second;
}

const std::vector<RecordIndex::MenuMembership>& RecordIndex::MenuMemberships(int ipa) const {
  const auto it = m_memberships.find(ipa);
  return it == m_memberships.end() ? kNoMemberships : it->second;
}

const DBENUM* RecordIndex::FirstEnum(int id) const {
  const auto it = m_enums.find(id);
  return it == m_enums.end() ? nullptr : &it->second;
}

const DBMENU* RecordIndex::FirstMenu(int id) const {
  const auto it = m_menus.find(id);
  return it == m_menus.end() ? nullptr : &it->second;
}

const DBPAGE* RecordIndex::FirstPage(int id) const {
  const auto it = m_pages.find(id);
  return it == m_pages.end() ? nullptr : &it->second;
}

}  // namespace par2ztt
