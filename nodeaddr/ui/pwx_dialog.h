#pragma once
// The Flexon/PWX4 dialog: one device by node number, "Get current IP" and
// "Set new IP", its MAC and firmware version shown, OK and Cancel.

#include <memory>

#include "nodeaddr/pwx_session.h"
#include "nodeaddr/ui/session_dialog.h"

namespace Ui {
class PwxDialog;
}

namespace nodeaddr {

class PwxDialog : public SessionDialog {
  Q_OBJECT

 public:
  // `node_number` is preset in the node number box.
  PwxDialog(const std::vector<Adapter>& adapters, const QString& node_number,
            const NetworkOptions& options = {}, QWidget* parent = nullptr);
  ~PwxDialog() override;

  const PwxSession& session() const { return session_; }

 public slots:
  void accept() override { AcceptIfAllowed(); }

 private:
  void ShowFamilyState() override;

  PwxSession session_;
  std::unique_ptr<Ui::PwxDialog> ui_;
};

}  // namespace nodeaddr
