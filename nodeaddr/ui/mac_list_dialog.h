#pragma once
// The K40/K46/K48 and QTE dialogs: devices found listed by MAC, the chosen
// one's addresses and options, "Apply changes", "Refresh list" and "Close".
// The Enter key is the OK command. K40 devices have no BOOTP box.

#include <memory>

#include "nodeaddr/mac_list_session.h"
#include "nodeaddr/ui/session_dialog.h"

namespace Ui {
class MacListDialog;
}

namespace nodeaddr {

class MacListDialog : public SessionDialog {
  Q_OBJECT

 public:
  MacListDialog(Family family, const std::vector<Adapter>& adapters,
                const NetworkOptions& options = {}, QWidget* parent = nullptr);
  ~MacListDialog() override;

  const MacListSession& session() const { return session_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowFamilyState() override;

  MacListSession session_;
  std::unique_ptr<Ui::MacListDialog> ui_;
};

}  // namespace nodeaddr
