/*
 * Clicks, datagrams and timeouts go to the session or its channel and are followed by a redraw,
 * while typed text is only stored in the session. The channel works the reply timer through
 * Start(int) and Stop, and socket_changed makes the dialog watch the channel's current socket. A
 * derived constructor must call the other Start after its form is set up, since the first redraw
 * calls the virtual ShowView.
 */
#include "nodeaddr/ui/session_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSocketNotifier>

namespace nodeaddr {

SessionDialog::SessionDialog(Session& session, const NetworkOptions& options, QWidget* parent)
    : QDialog(parent), session_(session), channel_(session, *this, options) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    channel_.Expire();
    Show();
  });
  channel_.socket_changed = [this] { WatchSocket(); };
}

SessionDialog::~SessionDialog() = default;

QString SessionDialog::ip() const { return QString::fromStdString(session_.fields().ip); }

void SessionDialog::Start(const CommonWidgets& widgets, const std::vector<Adapter>& adapters) {
  widgets_ = widgets;
  // Kept before any suffix is added, so ShowCommon can rebuild the title each time instead of
  // piling suffixes up.
  form_title_ = windowTitle();
  // Filled before the signal is connected: the first item added becomes current, and SelectAdapter
  // would otherwise run before Open.
  for (const Adapter& adapter : adapters) {
    widgets_.interfaces->addItem(QString::fromStdString(adapter.name), QVariant(adapter.address));
  }
  connect(widgets_.interfaces, &QComboBox::currentIndexChanged, this, [this](int index) {
    session_.SelectAdapter(index);
    Show();
  });
  for (QLineEdit* edit : {widgets_.ip, widgets_.netmask, widgets_.gateway}) {
    connect(edit, &QLineEdit::textEdited, this, [this] { ReadFields(); });
  }
  Apply(session_.Open(adapters));
}

void SessionDialog::ReadFields() {
  session_.SetFields({widgets_.ip->text().toStdString(), widgets_.netmask->text().toStdString(),
                      widgets_.gateway->text().toStdString()});
}

void SessionDialog::Apply(const Effects& effects) {
  channel_.Apply(effects);
  Show();
}

void SessionDialog::AcceptIfAllowed() {
  // Catches text put in the boxes without textEdited, such as by setText.
  ReadFields();
  Effects effects;
  bool allowed = session_.Ok(&effects);
  Apply(effects);
  // Qualified because a derived accept calls this method, and a virtual call would recurse without
  // end.
  if (allowed) QDialog::accept();
}

void SessionDialog::Show() {
  ShowView();
  emit stateShown();
}

void SessionDialog::ShowCommon(const DialogView& view) {
  setWindowTitle(form_title_ + QString::fromStdString(view.title_suffix));
  widgets_.status->setText(QString::fromStdString(view.status));
  widgets_.interfaces->setEnabled(view.interfaces_enabled);
  SetText(widgets_.ip, view.fields.ip);
  SetText(widgets_.netmask, view.fields.netmask);
  SetText(widgets_.gateway, view.fields.gateway);
}

void SessionDialog::Start(int milliseconds) { timer_.start(milliseconds); }

void SessionDialog::Stop() { timer_.stop(); }

void SessionDialog::WatchSocket() {
  // A notifier is tied to one descriptor, so each socket change drops the old one; with no socket
  // none is made.
  notifier_.reset();
  if (!channel_.socket()) return;
  notifier_ = std::make_unique<QSocketNotifier>(channel_.socket()->handle(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    channel_.ReadDatagrams();
    Show();
  });
}

void SetText(QLineEdit* edit, const std::string& text) {
  QString value = QString::fromStdString(text);
  if (edit->text() != value) edit->setText(value);
}

void ShowItems(QListWidget* list, const std::vector<std::string>& items, int selected) {
  // clear() and setCurrentRow() would otherwise signal a row change, whose handler redraws and
  // would enter this function again halfway.
  QSignalBlocker quiet(list);
  bool same = list->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < list->count(); ++i) {
    same = list->item(i)->text().toStdString() == items[i];
  }
  if (!same) {
    list->clear();
    for (const std::string& item : items) list->addItem(QString::fromStdString(item));
  }
  if (list->currentRow() != selected) list->setCurrentRow(selected);
}

}  // namespace nodeaddr
