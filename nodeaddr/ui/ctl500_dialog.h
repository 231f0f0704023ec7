#pragma once
// The CTL500/ETX200/OKTA dialog: nodes listed by number with their state,
// the chosen node's addresses, "Change IP", "Refresh list" and "Close".
// Close and the Enter key both cancel: this dialog never ends with OK.

#include <memory>

#include "nodeaddr/ctl500_session.h"
#include "nodeaddr/ui/session_dialog.h"

namespace Ui {
class CNodeAddrDlg_ctl500;
}

namespace nodeaddr {

class CNodeAddrDlg_ctl500 : public SessionDialog {
  Q_OBJECT

 public:
  explicit CNodeAddrDlg_ctl500(const std::vector<Adapter>& adapters,
                               const NetworkOptions& options = {}, QWidget* parent = nullptr);
  ~CNodeAddrDlg_ctl500() override;

  const Ctl500Session& session() const { return session_; }

 private:
  void ShowView() override;

  Ctl500Session session_;
  std::unique_ptr<Ui::CNodeAddrDlg_ctl500> ui_;
};

}  // namespace nodeaddr
