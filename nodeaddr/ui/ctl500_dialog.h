#pragma once
// The CTL500/ETX200/OKTA dialog: nodes listed by number with their state,
// the chosen node's addresses, "Change IP", "Refresh list" and "Close".
// Close and the Enter key both cancel: this dialog never ends with OK.

#include <memory>

#include "nodeaddr/ctl500_session.h"
#include "nodeaddr/ui/session_dialog.h"

namespace Ui {
class Ctl500Dialog;
}

namespace nodeaddr {

class Ctl500Dialog : public SessionDialog {
  Q_OBJECT

 public:
  explicit Ctl500Dialog(const std::vector<Adapter>& adapters, const NetworkOptions& options = {},
                        QWidget* parent = nullptr);
  ~Ctl500Dialog() override;

  const Ctl500Session& session() const { return session_; }

 private:
  void ShowFamilyState() override;

  Ctl500Session session_;
  std::unique_ptr<Ui::Ctl500Dialog> ui_;
};

}  // namespace nodeaddr
