/*
 * Copies the records it needs out of a parameter database once, in the constructor, and answers
 * later questions from those copies by binary search or hash look-up. SEQ and MENUPOS records end
 * up in sorted vectors, ENUM, MENU and PAGE records in maps keyed by id. The const look-ups change
 * nothing, so the pointers and spans they hand out stay good while the index lives and is not
 * assigned to.
 */
#include "par2ztt/record_index.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <tuple>

using pardb::DBENUM;
using pardb::DBMENU;
using pardb::DBMENUPOS;
using pardb::DBPAGE;
using pardb::DBSEQ;
using pardb::ParDatabase;

namespace par2ztt {

RecordIndex::RecordIndex(const ParDatabase& db) {
  DBSEQ seq{};
  m_writeOrder.reserve(static_cast<size_t>(db.NumSeq()));
  for (int i = 0; i < db.NumSeq(); ++i) {
    if (db.GetSeq(i, seq)) m_writeOrder.emplace_back(seq.ipa, i);
  }
  // Pairs sort by ipa, then by position, as WriteOrder's binary search needs. Positions 0, 1, 2
  // naming 5, 7, 5 become (5,0), (5,2), (7,1), and WriteOrder(5) returns 2.
  std::sort(m_writeOrder.begin(), m_writeOrder.end());

  IndexMenuPositions(db);

  DBENUM enum_rec{};
  for (int i = 0; i < db.NumEnums(); ++i) {
    // try_emplace leaves an existing entry alone, so a later record with the same id is ignored.
    if (db.GetEnum(i, enum_rec)) m_enums.try_emplace(enum_rec.id, enum_rec);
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

// A record's order is its position among the records of its menu; a
// parameter listed twice in one menu keeps the order of its first record
// there for both.
void RecordIndex::IndexMenuPositions(const ParDatabase& db) {
  struct Position {
    int menu_id;
    int ipa;
    int record;  // file position
    int order;
  };
  std::vector<Position> positions;
  positions.reserve(static_cast<size_t>(db.NumMenuPos()));
  std::unordered_map<int, int> records_per_menu;
  DBMENUPOS pos{};
  for (int i = 0; i < db.NumMenuPos(); ++i) {
    // The counter starts at 0 for a menu not met before; a record that cannot be read uses up no
    // order number.
    if (db.GetMenuPos(i, pos))
      positions.push_back({pos.id, pos.ipa, i, records_per_menu[pos.id]++});
  }

  auto by_menu_and_ipa = [](const Position& a, const Position& b) {
    return std::tie(a.menu_id, a.ipa, a.record) < std::tie(b.menu_id, b.ipa, b.record);
  };
  // Brings the records of one parameter in one menu side by side, so the loop can pass the first
  // order along the run. Menu 7 listing 10, 5, 5 has orders 0, 1, 2; both records of 5 end up with
  // 1.
  std::sort(positions.begin(), positions.end(), by_menu_and_ipa);
  for (size_t i = 1; i < positions.size(); ++i) {
    const Position& previous = positions[i - 1];
    if (positions[i].menu_id == previous.menu_id && positions[i].ipa == previous.ipa) {
      positions[i].order = previous.order;
    }
  }

  auto by_ipa_in_file_order = [](const Position& a, const Position& b) {
    return std::tie(a.ipa, a.record) < std::tie(b.ipa, b.record);
  };
  // equal_range in MenuMemberships needs ascending ipas; the file position restores the file order
  // within each.
  std::sort(positions.begin(), positions.end(), by_ipa_in_file_order);
  m_membershipIpas.reserve(positions.size());
  m_memberships.reserve(positions.size());
  for (const Position& p : positions) {
    m_membershipIpas.push_back(p.ipa);
    m_memberships.push_back({p.menu_id, p.order});
  }
}

int RecordIndex::WriteOrder(int ipa) const {
  // The last SEQ record naming `ipa` counts: the entry before the first one
  // of a greater ipa.
  const auto next =
      std::upper_bound(m_writeOrder.begin(), m_writeOrder.end(), std::pair<int, int>(ipa, INT_MAX));
  // Stepping back from begin() is undefined, so that test must come first.
  if (next == m_writeOrder.begin() || std::prev(next)->first != ipa) return -1;
  return std::prev(next)->second;
}

std::span<const RecordIndex::MenuMembership> RecordIndex::MenuMemberships(int ipa) const {
  const auto [first, last] =
      std::equal_range(m_membershipIpas.begin(), m_membershipIpas.end(), ipa);
  return std::span<const MenuMembership>(m_memberships)
      .subspan(static_cast<size_t>(first - m_membershipIpas.begin()),
               static_cast<size_t>(last - first));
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
