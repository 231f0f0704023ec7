/*
 * Reads or sets the addresses of one device chosen by node number. Typed digits go straight to the
 * session, Get and Set carry out the effects it returns, and ShowView copies its state back to the
 * widgets. OK goes through the accept override, so the session decides whether the dialog may
 * close.
 */
#include "nodeaddr/ui/pwx_dialog.h"

#include <QRegularExpressionValidator>

#include "ui_pwx_dialog.h"

namespace nodeaddr {

CNodeAddrDlg_pwx::CNodeAddrDlg_pwx(const std::vector<Adapter>& adapters,
                                   const std::string& node_number, const NetworkOptions& options,
                                   QWidget* parent)
    : SessionDialog(session_, options, parent), ui_(std::make_unique<Ui::CNodeAddrDlg_pwx>()) {
  ui_->setupUi(this);
  // Digits only, as the node number box takes them; a form file cannot say
  // that.
  ui_->nodeEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]*"), ui_->nodeEdit));
  // Has to precede Start, whose first redraw writes the session's node number into the box.
  session_.SetNodeNumber(node_number);
  connect(ui_->nodeEdit, &QLineEdit::textEdited, this,
          [this](const QString& text) { session_.SetNodeNumber(text.toStdString()); });
  connect(ui_->getButton, &QPushButton::clicked, this, [this] { Apply(session_.Get()); });
  connect(ui_->setButton, &QPushButton::clicked, this, [this] { Apply(session_.Set()); });
  connect(ui_->okButton, &QPushButton::clicked, this, &CNodeAddrDlg_pwx::accept);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  Start({ui_->interfaceCombo, ui_->statusLabel, ui_->ipEdit, ui_->netmaskEdit, ui_->gatewayEdit},
        adapters);
}

CNodeAddrDlg_pwx::~CNodeAddrDlg_pwx() = default;

void CNodeAddrDlg_pwx::ShowView() {
  PwxView view = session_.View(socket_error());
  ShowCommon(view.common);
  // Setting text from code does not raise textEdited, so this does not feed back into
  // SetNodeNumber.
  SetText(ui_->nodeEdit, view.node_number);
  SetText(ui_->macEdit, view.mac);
  SetText(ui_->firmwareEdit, view.firmware_version);
  ui_->getButton->setEnabled(view.buttons_enabled);
  ui_->setButton->setEnabled(view.buttons_enabled);
}

}  // namespace nodeaddr
