#include "nodeaddr/ui/pwx_dialog.h"

#include <QRegularExpressionValidator>

#include "ui_pwx_dialog.h"

namespace nodeaddr {

PwxDialog::PwxDialog(const std::vector<Adapter>& adapters, const QString& node_number,
                     const NetworkOptions& options, QWidget* parent)
    : SessionDialog(session_, options, parent), ui_(std::make_unique<Ui::PwxDialog>()) {
  ui_->setupUi(this);
  ui_->nodeEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]*"), ui_->nodeEdit));
  ui_->nodeEdit->setText(node_number);
  session_.SetNodeNumber(node_number.toStdString());
  connect(ui_->nodeEdit, &QLineEdit::textEdited, this,
          [this](const QString& text) { session_.SetNodeNumber(text.toStdString()); });
  connect(ui_->getButton, &QPushButton::clicked, this, [this] { Apply(session_.Get()); });
  connect(ui_->setButton, &QPushButton::clicked, this, [this] { Apply(session_.Set()); });
  connect(ui_->okButton, &QPushButton::clicked, this, &PwxDialog::accept);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  Start(ui_->interfaceCombo, ui_->statusLabel, ui_->ipEdit, ui_->netmaskEdit, ui_->gatewayEdit,
        adapters);
}

PwxDialog::~PwxDialog() = default;

void PwxDialog::ShowFamilyState() {
  SetText(ui_->macEdit, session_.mac());
  SetText(ui_->firmwareEdit, session_.firmware_version());
  ui_->getButton->setEnabled(session_.buttons_enabled());
  ui_->setButton->setEnabled(session_.buttons_enabled());
}

}  // namespace nodeaddr
