#pragma once
// The dialogs that list devices by MAC: CNodeAddrDlg_K40 (K40/K46/K48) and
// CNodeAddrDlg_QTE. Each has its own form file; both show the devices found,
// the chosen one's addresses and options, "Apply changes", "Refresh list"
// and "Close". The Enter key is the OK command.

#include <vector>

#include "nodeaddr/mac_list_session.h"
#include "nodeaddr/ui/session_dialog.h"

class QCheckBox;
class QPushButton;

namespace nodeaddr {

// The controls of a MAC list form.
struct MacListWidgets {
  CommonWidgets common;
  QListWidget* devices = nullptr;
  QCheckBox* dhcp = nullptr;
  QCheckBox* bootp = nullptr;  // null: the family has no BOOTP option
  QPushButton* apply = nullptr;
  QPushButton* refresh = nullptr;
  QPushButton* close = nullptr;
};

class MacListDialog : public SessionDialog {
  Q_OBJECT

 public:
  ~MacListDialog() override;

  const MacListSession& session() const { return session_; }

 protected:
  MacListDialog(Family family, const NetworkOptions& options, QWidget* parent);
  // After setupUi: wires the form's controls and opens the session.
  void Start(const MacListWidgets& widgets, const std::vector<Adapter>& adapters);
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowView() override;

  MacListSession session_;
  MacListWidgets widgets_;
};

class CNodeAddrDlg_K40 : public MacListDialog {
 public:
  explicit CNodeAddrDlg_K40(const std::vector<Adapter>& adapters,
                            const NetworkOptions& options = {}, QWidget* parent = nullptr);
};

class CNodeAddrDlg_QTE : public MacListDialog {
 public:
  explicit CNodeAddrDlg_QTE(const std::vector<Adapter>& adapters,
                            const NetworkOptions& options = {}, QWidget* parent = nullptr);
};

}  // namespace nodeaddr
