#include "nodeaddr/ui/session_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>

#include "nodeaddr/address.h"

namespace nodeaddr {

SessionDialog::SessionDialog(Session& session, const NetworkOptions& options, QWidget* parent)
    : QDialog(parent), session_(session), channel_(session, *this, options) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    channel_.Expire();
    ShowState();
  });
  channel_.socket_changed = [this] { WatchSocket(); };
}

SessionDialog::~SessionDialog() = default;

QString SessionDialog::ip() const { return QString::fromStdString(session_.fields().ip); }

void SessionDialog::Start(QComboBox* interfaces, QLabel* status, QLineEdit* ip, QLineEdit* netmask,
                          QLineEdit* gateway, const std::vector<Adapter>& adapters) {
  interfaces_ = interfaces;
  status_ = status;
  ip_ = ip;
  netmask_ = netmask;
  gateway_ = gateway;
  for (const Adapter& adapter : adapters) {
    interfaces_->addItem(QString::fromStdString(adapter.name), QVariant(adapter.address));
  }
  connect(interfaces_, &QComboBox::currentIndexChanged, this, [this](int index) {
    session_.SelectAdapter(index);
    ShowState();
  });
  for (QLineEdit* edit : {ip_, netmask_, gateway_}) {
    connect(edit, &QLineEdit::textEdited, this, [this] { ReadFields(); });
  }
  setWindowTitle(QString::fromStdString(session_.Title()));
  Apply(session_.Open(adapters));
  setWindowTitle(QString::fromStdString(session_.Title()));
}

void SessionDialog::ReadFields() {
  session_.SetFields(
      {ip_->text().toStdString(), netmask_->text().toStdString(), gateway_->text().toStdString()});
}

void SessionDialog::Apply(const Effects& effects) {
  channel_.Apply(effects);
  ShowState();
}

void SessionDialog::AcceptIfAllowed() {
  ReadFields();
  Effects effects;
  bool allowed = session_.Ok(&effects);
  Apply(effects);
  if (allowed) QDialog::accept();
}

void SessionDialog::ShowState() {
  // A socket that could not be made is worth saying; the request then runs
  // into its time-out as the session expects.
  std::string status = session_.status();
  if (status.empty() && !channel_.last_error().empty()) status = channel_.last_error();
  status_->setText(QString::fromStdString(status));
  interfaces_->setEnabled(session_.combo_enabled());
  SetText(ip_, session_.fields().ip);
  SetText(netmask_, session_.fields().netmask);
  SetText(gateway_, session_.fields().gateway);
  ShowFamilyState();
  emit stateShown();
}

void SessionDialog::Start(int milliseconds) { timer_.start(milliseconds); }

void SessionDialog::Stop() { timer_.stop(); }

void SessionDialog::WatchSocket() {
  notifier_.reset();
  if (!channel_.socket()) return;
  notifier_ = std::make_unique<QSocketNotifier>(channel_.socket()->handle(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    channel_.ReadDatagrams();
    ShowState();
  });
}

void SetText(QLineEdit* edit, const std::string& text) {
  QString value = QString::fromStdString(text);
  if (edit->text() != value) edit->setText(value);
}

}  // namespace nodeaddr
