// A NodeAddr built without the GUI: there is no dialog to show, so every
// method ends as if the user had cancelled it.
#include "nodeaddr/ui/show_dialog.h"

namespace nodeaddr {

std::optional<std::string> ShowNodeAddrDialog(Family, const std::string&,
                                              const std::vector<Adapter>&, const NetworkOptions&,
                                              QWidget*) {
  return std::nullopt;
}

}  // namespace nodeaddr
