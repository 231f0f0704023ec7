// The NodeAddr shared library's only exported symbol: the factory that
// creates the address tool's object for its ProgID. Its methods show the Qt
// dialogs on the adapters the system has.
#include "nodeaddr/node_addr_module.h"

#include "base/ignore_case.h"
#include "nodeaddr/node_addr_intf.h"
#include "nodeaddr/ui/show_dialog.h"

automation::Dispatch* DtCreateAutomationObject(const char* prog_id) {
  if (!prog_id || !base::EqualsIgnoreCase(prog_id, nodeaddr::kNodeAddrProgId)) {
    return nullptr;
  }
  try {
    return new nodeaddr::CNodeAddrIntf([](nodeaddr::Family family, const std::string& node) {
      return nodeaddr::ShowNodeAddrDialog(family, node, nodeaddr::EnumerateAdapters());
    });
  } catch (...) {
    return nullptr;  // exceptions never reach the host
  }
}
