// Look-ups that the template writers need once per parameter or per tree
// node, built from the record lists so that writing stays near-linear in the
// size of the file. The large ones (one entry per SEQ or MENUPOS record) are
// flat sorted lists: a few allocations instead of one or two per record.
#pragma once

#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pardb/par_database.h"

namespace par2ztt {

class RecordIndex {
 public:
  struct MenuMembership {
    int menu_id;
    int order;  // 0-based position of the ipa among the MENUPOS records of
                // menu_id, counted up to its first record there
  };

  explicit RecordIndex(const pardb::ParDatabase& db);

  // Position in the sorted SEQ list of the last record naming `ipa`; -1 when
  // there is none.
  int WriteOrder(int ipa) const;
  // The MENUPOS records of `ipa`, in file order, with their order.
  std::span<const MenuMembership> MenuMemberships(int ipa) const;
  // The first ENUM, MENU or PAGE record with that id, or nullptr.
  const pardb::DBENUM* FirstEnum(int id) const;
  const pardb::DBMENU* FirstMenu(int id) const;
  const pardb::DBPAGE* FirstPage(int id) const;

 private:
  void IndexMenuPositions(const pardb::ParDatabase& db);

  // (ipa, SEQ position) for every SEQ record, sorted.
  std::vector<std::pair<int, int>> m_writeOrder;
  // The memberships of all parameters, grouped by ipa (ascending) and in file
  // order within a group; m_membershipIpas[i] is the ipa of m_memberships[i].
  std::vector<int> m_membershipIpas;
  std::vector<MenuMembership> m_memberships;
  std::unordered_map<int, pardb::DBENUM> m_enums;
  std::unordered_map<int, pardb::DBMENU> m_menus;
  std::unordered_map<int, pardb::DBPAGE> m_pages;
};

}  // namespace par2ztt
