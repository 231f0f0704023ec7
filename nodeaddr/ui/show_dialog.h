#pragma once
// Shows one family's dialog modally, as the automation methods and the
// command line tool's "dialog" command do.

#include <optional>
#include <string>
#include <vector>

#include "nodeaddr/adapter.h"
#include "nodeaddr/family.h"
#include "nodeaddr/request_channel.h"
#include "nodeaddr/tool.h"

class QWidget;

namespace nodeaddr {

// The IP text shown when the dialog ended with OK, else nullopt. Makes the
// Qt application object when the host has none.
std::optional<std::string> ShowNodeAddrDialog(Family family, const std::string& node_number,
                                              const std::vector<Adapter>& adapters,
                                              const NetworkOptions& options = {},
                                              QWidget* parent = nullptr);

// The tool's "dialog" command: the IP on standard output after OK (exit 0),
// nothing after Cancel (exit 1).
int RunDialogCommand(const DialogRequest& request, std::ostream& out, std::ostream& err);

}  // namespace nodeaddr
