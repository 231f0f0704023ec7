#include "nodeaddr/ui/mac_list_dialog.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "ui_mac_list_dialog.h"

namespace nodeaddr {

MacListDialog::MacListDialog(Family family, const std::vector<Adapter>& adapters,
                             const NetworkOptions& options, QWidget* parent)
    : SessionDialog(session_, options, parent),
      session_(family),
      ui_(std::make_unique<Ui::MacListDialog>()) {
  ui_->setupUi(this);
  ui_->bootp_check->setVisible(family == Family::Qte);
  connect(ui_->refresh_button, &QPushButton::clicked, this, [this] { Apply(session_.Refresh()); });
  connect(ui_->apply_button, &QPushButton::clicked, this,
          [this] { Apply(session_.ApplyChanges()); });
  connect(ui_->close_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->device_list, &QListWidget::currentRowChanged, this, [this](int row) {
    session_.SelectDevice(row);
    Apply({});
  });
  connect(ui_->dhcp_check, &QCheckBox::clicked, this, [this](bool checked) {
    session_.ClickDhcp(checked);
    Apply({});
  });
  connect(ui_->bootp_check, &QCheckBox::clicked, this, [this](bool checked) {
    session_.ClickBootp(checked);
    Apply({});
  });
  Start(ui_->interface_combo, ui_->status_label, ui_->ip_edit, ui_->netmask_edit, ui_->gateway_edit,
        adapters);
}

MacListDialog::~MacListDialog() = default;

void MacListDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    AcceptIfAllowed();
    return;
  }
  SessionDialog::keyPressEvent(event);
}

void MacListDialog::ShowFamilyState() {
  QStringList items;
  for (const std::string& item : session_.items()) items << QString::fromStdString(item);
  QListWidget* list = ui_->device_list;
  QSignalBlocker quiet(list);
  bool same = list->count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = list->item(i)->text() == items[i];
  if (!same) {
    list->clear();
    list->addItems(items);
  }
  if (list->currentRow() != session_.selected_index())
    list->setCurrentRow(session_.selected_index());
  ui_->dhcp_check->setChecked(session_.dhcp());
  ui_->bootp_check->setChecked(session_.bootp());
  ui_->apply_button->setEnabled(session_.apply_enabled());
}

}  // namespace nodeaddr
