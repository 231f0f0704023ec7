/*
 * Runs the two MAC list dialogs on one shared base: a form class loads its form, gathers the
 * widget pointers and calls Start, while MacListDialog does the wiring and redrawing. User actions
 * go to session_ first and Apply then copies the session's view back, so a tick the session
 * refuses is undone on screen. Enter is caught here instead of being left to QDialog.
 */
#include "nodeaddr/ui/mac_list_dialog.h"

#include <QKeyEvent>

#include "ui_k40_dialog.h"
#include "ui_qte_dialog.h"

namespace nodeaddr {

namespace {

// The controls both forms have; the QTE form adds its BOOTP box.
template <class Form>
MacListWidgets WidgetsOf(const Form& form) {
  // The generated form classes have no common base, so the template relies on equal member names.
  // bootp stays null here, and Start and ShowView skip that box when it is null.
  MacListWidgets widgets;
  widgets.common = {form.interfaceCombo, form.statusLabel, form.ipEdit, form.netmaskEdit,
                    form.gatewayEdit};
  widgets.devices = form.deviceList;
  widgets.dhcp = form.dhcpCheck;
  widgets.apply = form.applyButton;
  widgets.refresh = form.refreshButton;
  widgets.close = form.closeButton;
  return widgets;
}

}  // namespace

MacListDialog::MacListDialog(Family family, const NetworkOptions& options, QWidget* parent)
    : SessionDialog(session_, options, parent), session_(family) {}

MacListDialog::~MacListDialog() = default;

void MacListDialog::Start(const MacListWidgets& widgets, const std::vector<Adapter>& adapters) {
  widgets_ = widgets;
  connect(widgets_.refresh, &QPushButton::clicked, this, [this] { Apply(session_.Refresh()); });
  connect(widgets_.apply, &QPushButton::clicked, this, [this] { Apply(session_.ApplyChanges()); });
  connect(widgets_.close, &QPushButton::clicked, this, &QDialog::reject);
  connect(widgets_.devices, &QListWidget::currentRowChanged, this, [this](int row) {
    session_.SelectDevice(row);
    Apply({});
  });
  // clicked fires for the user's clicks but not for setChecked, so the redraw in ShowView cannot
  // come back into this handler.
  connect(widgets_.dhcp, &QCheckBox::clicked, this, [this](bool checked) {
    session_.ClickDhcp(checked);
    Apply({});
  });
  if (widgets_.bootp) {
    connect(widgets_.bootp, &QCheckBox::clicked, this, [this](bool checked) {
      session_.ClickBootp(checked);
      Apply({});
    });
  }
  // Qualified because this class's Start hides the base one. widgets_ must be filled by now, as
  // opening the session draws the first view through ShowView.
  SessionDialog::Start(widgets_.common, adapters);
}

void MacListDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    AcceptIfAllowed();
    return;
  }
  SessionDialog::keyPressEvent(event);
}

void MacListDialog::ShowView() {
  MacListView view = session_.View(socket_error());
  ShowCommon(view.common);
  ShowItems(widgets_.devices, view.items, view.selected);
  widgets_.dhcp->setChecked(view.dhcp);
  if (widgets_.bootp) widgets_.bootp->setChecked(view.bootp);
  widgets_.apply->setEnabled(view.apply_enabled);
}

CNodeAddrDlg_K40::CNodeAddrDlg_K40(const std::vector<Adapter>& adapters,
                                   const NetworkOptions& options, QWidget* parent)
    : MacListDialog(Family::kK40, options, parent) {
  // The form object may go out of scope: setupUi makes the widgets children of the dialog, which
  // owns them.
  Ui::CNodeAddrDlg_K40 form;
  form.setupUi(this);
  Start(WidgetsOf(form), adapters);
}

CNodeAddrDlg_QTE::CNodeAddrDlg_QTE(const std::vector<Adapter>& adapters,
                                   const NetworkOptions& options, QWidget* parent)
    : MacListDialog(Family::kQte, options, parent) {
  Ui::CNodeAddrDlg_QTE form;
  form.setupUi(this);
  MacListWidgets widgets = WidgetsOf(form);
  widgets.bootp = form.bootpCheck;
  Start(widgets, adapters);
}

}  // namespace nodeaddr
