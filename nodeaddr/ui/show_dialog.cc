/*
 * Picks the dialog class for a family, runs it modally and turns its end into an optional address.
 * RunDialogCommand wraps that for the command line: it orders the adapters, prints the address and
 * maps the outcome to an exit code. Only the pwx dialog uses the node number.
 */
#include "nodeaddr/ui/show_dialog.h"

#include <QApplication>
#include <algorithm>
#include <memory>
#include <ostream>

#include "nodeaddr/ui/ctl500_dialog.h"
#include "nodeaddr/ui/mac_list_dialog.h"
#include "nodeaddr/ui/pwx_dialog.h"

namespace nodeaddr {

namespace {

void EnsureApplication() {
  if (QApplication::instance()) return;
  // QApplication keeps references to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "NodeAddr";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
}

}  // namespace

std::optional<std::string> ShowNodeAddrDialog(Family family, const std::string& node_number,
                                              const std::vector<Adapter>& adapters,
                                              const NetworkOptions& options, QWidget* parent) {
  EnsureApplication();
  std::unique_ptr<SessionDialog> dialog;
  switch (family) {
    case Family::kK40:
      dialog = std::make_unique<CNodeAddrDlg_K40>(adapters, options, parent);
      break;
    case Family::kQte:
      dialog = std::make_unique<CNodeAddrDlg_QTE>(adapters, options, parent);
      break;
    case Family::kCtl500:
      dialog = std::make_unique<CNodeAddrDlg_ctl500>(adapters, options, parent);
      break;
    case Family::kPwx:
      dialog = std::make_unique<CNodeAddrDlg_pwx>(adapters, node_number, options, parent);
      break;
  }
  // Anything but OK, such as Escape, gives nullopt. The dialog object is still alive after exec,
  // so its address can be read.
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return dialog->ip().toStdString();
}

int RunDialogCommand(const DialogRequest& request, std::ostream& out, std::ostream& err) {
  std::vector<Adapter> adapters = EnumerateAdapters();
  // The chosen adapter comes first, so the dialog opens on it.
  auto chosen = std::find_if(adapters.begin(), adapters.end(),
                             [&](const Adapter& a) { return a.name == request.interface_name; });
  // An empty name means no choice and is no error.
  if (!request.interface_name.empty() && chosen == adapters.end()) {
    err << "nodeaddr: no network adapter named '" << request.interface_name << "'\n";
    return kExitUsage;
  }
  // With adapters a, b, c and c chosen the order becomes c, a, b, so the others keep their order.
  if (chosen != adapters.end()) std::rotate(adapters.begin(), chosen, chosen + 1);
  std::optional<std::string> ip = ShowNodeAddrDialog(
      *FamilyByName(request.family), request.node_number, adapters, request.network);
  if (!ip) return kExitNoAnswer;
  out << *ip << "\n";
  return kExitDone;
}

}  // namespace nodeaddr
