#pragma once
// The address tool's automation object: each method shows one family's
// modal dialog through the function it was made with (the Qt dialogs in the
// NodeAddr library, a scripted stand-in in tests).

#include <functional>
#include <optional>
#include <string>

#include "automation/dispatch_table.h"
#include "host/inodeaddr_intf.h"
#include "nodeaddr/family.h"

namespace nodeaddr {

// Shows the family's dialog modally; `node_number` is the text preset in the
// pwx dialog's node number box (empty for the others). Gives the IP text when
// the dialog ended with OK, nullopt otherwise.
using ShowDialogFunction =
    std::function<std::optional<std::string>(Family family, const std::string& node_number)>;

class CNodeAddrIntf : public automation::TableDispatch<CNodeAddrIntf, INodeAddrIntf> {
 public:
  explicit CNodeAddrIntf(ShowDialogFunction show_dialog) : show_dialog_(std::move(show_dialog)) {}

  static const automation::DispatchTable<CNodeAddrIntf>& Table();

  std::optional<std::string> NodeAddr_ctl500() override { return Show(Family::kCtl500); }
  std::optional<std::string> NodeAddr_pwx(std::int32_t nodeNumber) override;
  std::int32_t Init(automation::DispatchPtr) override { return 1; }
  void NodeAddr_ctl500_menu(std::uint32_t) override { Show(Family::kCtl500); }
  void NodeAddr_pwx_menu(std::uint32_t) override { Show(Family::kPwx); }
  void NodeAddr_QTE_menu(std::uint32_t) override { Show(Family::kQte); }
  std::optional<std::string> NodeAddr_QTE() override { return Show(Family::kQte); }
  std::optional<std::string> NodeAddr_K40() override { return Show(Family::kK40); }
  void NodeAddr_K40_menu(std::uint32_t) override { Show(Family::kK40); }

 private:
  std::optional<std::string> Show(Family family, const std::string& node_number = {});

  // Dispatch forms: a missing address is an empty variant; `cmd` comes as
  // an int32.
  static automation::Variant Text(const std::optional<std::string>& text);
  automation::Variant Ctl500ByName() { return Text(NodeAddr_ctl500()); }
  automation::Variant PwxByName(std::int32_t node) { return Text(NodeAddr_pwx(node)); }
  automation::Variant QteByName() { return Text(NodeAddr_QTE()); }
  automation::Variant K40ByName() { return Text(NodeAddr_K40()); }
  void Ctl500MenuByName(std::int32_t) { NodeAddr_ctl500_menu(0); }
  void PwxMenuByName(std::int32_t) { NodeAddr_pwx_menu(0); }
  void QteMenuByName(std::int32_t) { NodeAddr_QTE_menu(0); }
  void K40MenuByName(std::int32_t) { NodeAddr_K40_menu(0); }

  ShowDialogFunction show_dialog_;
};

}  // namespace nodeaddr
