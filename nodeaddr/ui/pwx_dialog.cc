#include "nodeaddr/ui/pwx_dialog.h"

#include <QRegularExpressionValidator>

#include "ui_pwx_dialog.h"

namespace nodeaddr {

PwxDialog::PwxDialog(const std::vector<Adapter>& adapters, const QString& node_number,
                     const NetworkOptions& options, QWidget* parent)
    : SessionDialog(session_, options, parent), ui_(std::make_unique<Ui::PwxDialog>()) {
  ui_->setupUi(this);
  ui_->node_edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]*"), ui_->node_edit));
  ui_->node_edit->setText(node_number);
  session_.SetNodeNumber(node_number.toStdString());
  connect(ui_->node_edit, &QLineEdit::textEdited, this,
          [this](const QString& text) { session_.SetNodeNumber(text.toStdString()); });
  connect(ui_->get_button, &QPushButton::clicked, this, [this] { Apply(session_.Get()); });
  connect(ui_->set_button, &QPushButton::clicked, this, [this] { Apply(session_.Set()); });
  connect(ui_->ok_button, &QPushButton::clicked, this, &PwxDialog::accept);
  connect(ui_->cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  Start(ui_->interface_combo, ui_->status_label, ui_->ip_edit, ui_->netmask_edit, ui_->gateway_edit,
        adapters);
}

PwxDialog::~PwxDialog() = default;

void PwxDialog::ShowFamilyState() {
  SetText(ui_->mac_edit, session_.mac());
  SetText(ui_->firmware_edit, session_.firmware_version());
  ui_->get_button->setEnabled(session_.buttons_enabled());
  ui_->set_button->setEnabled(session_.buttons_enabled());
}

}  // namespace nodeaddr
