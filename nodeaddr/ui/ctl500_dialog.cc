#include "nodeaddr/ui/ctl500_dialog.h"

#include <QSignalBlocker>

#include "ui_ctl500_dialog.h"

namespace nodeaddr {

Ctl500Dialog::Ctl500Dialog(const std::vector<Adapter>& adapters, const NetworkOptions& options,
                           QWidget* parent)
    : SessionDialog(session_, options, parent), ui_(std::make_unique<Ui::Ctl500Dialog>()) {
  ui_->setupUi(this);
  connect(ui_->refreshButton, &QPushButton::clicked, this, [this] { Apply(session_.Refresh()); });
  connect(ui_->applyButton, &QPushButton::clicked, this,
          [this] { Apply(session_.ApplyChanges()); });
  connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->deviceList, &QListWidget::currentRowChanged, this, [this](int row) {
    session_.SelectItem(row);
    Apply({});
  });
  Start(ui_->interfaceCombo, ui_->statusLabel, ui_->ipEdit, ui_->netmaskEdit, ui_->gatewayEdit,
        adapters);
}

Ctl500Dialog::~Ctl500Dialog() = default;

void Ctl500Dialog::ShowFamilyState() {
  QListWidget* list = ui_->deviceList;
  QSignalBlocker quiet(list);
  bool same = list->count() == static_cast<int>(session_.items().size());
  for (int i = 0; same && i < list->count(); ++i) {
    same = list->item(i)->text().toStdString() == session_.items()[i].text;
  }
  if (!same) {
    list->clear();
    for (const Ctl500Item& item : session_.items()) {
      auto* row = new QListWidgetItem(QString::fromStdString(item.text), list);
      row->setData(Qt::UserRole, item.node);
    }
  }
  if (list->currentRow() != session_.selected_index())
    list->setCurrentRow(session_.selected_index());
  ui_->applyButton->setEnabled(session_.change_enabled());
}

}  // namespace nodeaddr
