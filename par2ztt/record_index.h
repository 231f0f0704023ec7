// Look-ups that the template writers need once per parameter or per tree
// node, built in one pass over the record lists so that writing stays linear
// in the size of the file.
#pragma once

#include <unordered_map>
#include <vector>

#include "pardb/par_database.h"

namespace par2ztt {

class RecordIndex {
 public:
  struct MenuMembership {
    int menuId;
    int order;  // MenuOrder(menuId, ipa)
  };

  explicit RecordIndex(const pardb::ParDatabase& db);

  // Position in the sorted SEQ list of the last record naming `ipa`; -1 when
  // there is none.
  int WriteOrder(int ipa) const;
  // 0-based position of `ipa` among the MENUPOS records of `menuId`, counted
  // up to its first record there; -1 when `ipa` is not in that menu.
  int MenuOrder(int menuId, int ipa) const;
  // The MENUPOS records of `ipa`, in file order, with their MenuOrder.
  const std::vector<MenuMembership>& MenuMemberships(int ipa) const;
  // The first ENUM, MENU or PAGE record with that id, or nullptr.
  const pardb::DBENUM* FirstEnum(int id) const;
  const pardb::DBMENU* FirstMenu(int id) const;
  const pardb::DBPAGE* FirstPage(int id) const;

 private:
  static long long Key(int menuId, int ipa) {
    return (static_cast<long long>(menuId) << 32) ^ static_cast<unsigned int>(ipa);
  }

  std::unordered_map<int, int> m_writeOrder;
  std::unordered_map<long long, int> m_menuOrder;
  std::unordered_map<int, std::vector<MenuMembership>> m_memberships;
  std::unordered_map<int, pardb::DBENUM> m_enums;
  std::unordered_map<int, pardb::DBMENU> m_menus;
  std::unordered_map<int, pardb::DBPAGE> m_pages;
};

}  // namespace par2ztt
