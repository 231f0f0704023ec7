#pragma once
// The Flexon/PWX4 dialog: one device by node number, "Get current IP" and
// "Set new IP", its MAC and firmware version shown, OK and Cancel.

#include <memory>

#include "nodeaddr/pwx_session.h"
#include "nodeaddr/ui/session_dialog.h"

namespace Ui {
class CNodeAddrDlg_pwx;
}

namespace nodeaddr {

class CNodeAddrDlg_pwx : public SessionDialog {
  Q_OBJECT

 public:
  // `node_number` is preset in the node number box.
  CNodeAddrDlg_pwx(const std::vector<Adapter>& adapters, const std::string& node_number,
                   const NetworkOptions& options = {}, QWidget* parent = nullptr);
  ~CNodeAddrDlg_pwx() override;

  const PwxSession& session() const { return session_; }

 public slots:
  void accept() override { AcceptIfAllowed(); }

 private:
  void ShowView() override;

  PwxSession session_;
  std::unique_ptr<Ui::CNodeAddrDlg_pwx> ui_;
};

}  // namespace nodeaddr
