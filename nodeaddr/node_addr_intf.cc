/*
 * Connects calls by name or dispid to the typed methods of the address object. The table leads to
 * the ByName forms, which call the typed methods; those end in Show(), and Text() turns an
 * optional address into a variant.
 */
#include "nodeaddr/node_addr_intf.h"

namespace nodeaddr {

// Built on the first call and shared by all objects. Callers may hold on to the numbers, so an
// existing dispid must keep its method.
const automation::DispatchTable<CNodeAddrIntf>& CNodeAddrIntf::Table() {
  using T = CNodeAddrIntf;
  static const auto table = automation::DispatchTable<T>()
                                .Method(1, "NodeAddr_ctl500", &T::Ctl500ByName)
                                .Method(2, "NodeAddr_pwx", &T::PwxByName)
                                .Method(3, "Init", &T::Init)
                                .Method(4, "NodeAddr_ctl500_menu", &T::Ctl500MenuByName)
                                .Method(5, "NodeAddr_pwx_menu", &T::PwxMenuByName)
                                .Method(6, "NodeAddr_QTE_menu", &T::QteMenuByName)
                                .Method(7, "NodeAddr_QTE", &T::QteByName)
                                .Method(8, "NodeAddr_K40", &T::K40ByName)
                                .Method(9, "NodeAddr_K40_menu", &T::K40MenuByName);
  return table;
}

std::optional<std::string> CNodeAddrIntf::NodeAddr_pwx(std::int32_t nodeNumber) {
  return Show(Family::kPwx, std::to_string(nodeNumber));
}

// Calling an empty std::function would throw, so an object made without one behaves as if the
// dialog was cancelled.
std::optional<std::string> CNodeAddrIntf::Show(Family family, const std::string& node_number) {
  if (!show_dialog_) return std::nullopt;
  return show_dialog_(family, node_number);
}

automation::Variant CNodeAddrIntf::Text(const std::optional<std::string>& text) {
  return text ? automation::Variant(*text) : automation::Variant();
}

}  // namespace nodeaddr
