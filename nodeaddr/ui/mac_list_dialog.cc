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
  ui_->bootpCheck->setVisible(family == Family::Qte);
  connect(ui_->refreshButton, &QPushButton::clicked, this, [this] { Apply(session_.Refresh()); });
  connect(ui_->applyButton, &QPushButton::clicked, this,
          [this] { Apply(session_.ApplyChanges()); });
  connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->deviceList, &QListWidget::currentRowChanged, this, [this](int row) {
    session_.SelectDevice(row);
    Apply({});
  });
  connect(ui_->dhcpCheck, &QCheckBox::clicked, this, [this](bool checked) {
    session_.ClickDhcp(checked);
    Apply({});
  });
  connect(ui_->bootpCheck, &QCheckBox::clicked, this, [this](bool checked) {
    session_.ClickBootp(checked);
    Apply({});
  });
  Start(ui_->interfaceCombo, ui_->statusLabel, ui_->ipEdit, ui_->netmaskEdit, ui_->gatewayEdit,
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
  QListWidget* list = ui_->deviceList;
  QSignalBlocker quiet(list);
  bool same = list->count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = list->item(i)->text() == items[i];
  if (!same) {
    list->clear();
    list->addItems(items);
  }
  if (list->currentRow() != session_.selected_index())
    list->setCurrentRow(session_.selected_index());
  ui_->dhcpCheck->setChecked(session_.dhcp());
  ui_->bootpCheck->setChecked(session_.bootp());
  ui_->applyButton->setEnabled(session_.apply_enabled());
}

}  // namespace nodeaddr
