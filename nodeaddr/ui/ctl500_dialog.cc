/*
 * Turns Refresh, Apply and list choices into session calls, each followed by a redraw from the
 * session's view. The base class is handed session_ before that member is constructed, so its
 * constructor may only keep the reference.
 */
#include "nodeaddr/ui/ctl500_dialog.h"

#include "ui_ctl500_dialog.h"

namespace nodeaddr {

CNodeAddrDlg_ctl500::CNodeAddrDlg_ctl500(const std::vector<Adapter>& adapters,
                                         const NetworkOptions& options, QWidget* parent)
    : SessionDialog(session_, options, parent), ui_(std::make_unique<Ui::CNodeAddrDlg_ctl500>()) {
  ui_->setupUi(this);
  connect(ui_->refreshButton, &QPushButton::clicked, this, [this] { Apply(session_.Refresh()); });
  connect(ui_->applyButton, &QPushButton::clicked, this,
          [this] { Apply(session_.ApplyChanges()); });
  connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->deviceList, &QListWidget::currentRowChanged, this, [this](int row) {
    session_.SelectItem(row);
    Apply({});
  });
  // Comes last: it opens the session and draws the first view through ShowView, which needs the
  // widgets in ui_.
  Start({ui_->interfaceCombo, ui_->statusLabel, ui_->ipEdit, ui_->netmaskEdit, ui_->gatewayEdit},
        adapters);
}

CNodeAddrDlg_ctl500::~CNodeAddrDlg_ctl500() = default;

void CNodeAddrDlg_ctl500::ShowView() {
  Ctl500View view = session_.View(socket_error());
  ShowCommon(view.common);
  ShowItems(ui_->deviceList, view.items, view.selected);
  ui_->applyButton->setEnabled(view.change_enabled);
}

}  // namespace nodeaddr
