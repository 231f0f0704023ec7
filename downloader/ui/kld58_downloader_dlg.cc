#include "downloader/ui/kld58_downloader_dlg.h"

#include <QStringList>

#include "downloader/status.h"
#include "outside/ui/gui_bridge.h"
#include "outside/ui/qt_prompts.h"
#include "ui_kld58_downloader_dlg.h"

namespace kld58 {

namespace {

const char kCaption[] = "KLD58 Downloader";
const char kDoDownload[] = "Do Download";
const char kAbort[] = "Abort";
// The status line before the first download.
const char kStandBy[] = "StandBy";

enum BrowseTarget { BrowseBoot, BrowseLoader, BrowseFirmware };

const char* const kFilterNames[] = {"KLD58 Boot Files", "KLD58 Loader Files",
                                    "KLD58 Firmware Files"};

// A message box with an OK button and no icon.
outside::Message Plain(const QString& caption, const QString& text, const QString& detail = {}) {
  return {outside::MessageIcon::kNone, caption.toStdString(), text.toStdString(),
          detail.toStdString()};
}

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

void FillCombo(QComboBox* combo, const std::vector<std::string>& items) {
  for (const std::string& item : items) combo->addItem(FromUtf8(item));
}

// The index of the list item whose text is exactly `text`, or -1.
int ExactItem(const QComboBox* combo) {
  const QString text = combo->currentText().trimmed();
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i) == text) return i;
  return -1;
}

QString ItemList(const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list << FromUtf8(item);
  return list.join(", ");
}

}  // namespace

// Hands each report of the link's worker to the dialog's thread and waits
// until the dialog has handled it, so that the worker never runs ahead of
// what the user sees. When the dialog goes away the bridge is closed: the
// waits are released and later reports are dropped.
class CKLD58_DownloaderDlg::Reporter : public LinkObserver {
 public:
  explicit Reporter(CKLD58_DownloaderDlg* dialog) : dialog_(dialog), bridge_(dialog) {}

  void OnStatus(int code, const std::string& detail) override {
    if (code == StatusBoot || code == StatusResync || code == StatusLoader ||
        code == StatusApplication)
      last_percent_ = -1;  // a new phase starts its bar afresh
    bridge_.PostAndWait(
        [this, code, detail = FromUtf8(detail)] { dialog_->HandleStatus(code, detail); });
  }
  void OnProgress(int percent) override {
    // Most records leave the percentage as it was; the bar need not hear it.
    if (percent == last_percent_) return;
    last_percent_ = percent;
    bridge_.PostAndWait([this, percent] { dialog_->HandleProgress(percent); });
  }
  void OnFirmwareBytes(int count) override {
    bridge_.PostAndWait([this, count] { dialog_->HandleFirmwareBytes(count); });
  }
  void OnStarted() override {
    bridge_.PostAndWait([this] { dialog_->HandleStarted(); });
  }
  void OnStartRefused(int error) override {
    bridge_.PostAndWait([this, error] { dialog_->HandleStartRefused(error); });
  }

  void Close() { bridge_.Close(); }

 private:
  CKLD58_DownloaderDlg* dialog_;
  outside::GuiBridge bridge_;
  int last_percent_ = -1;  // worker thread only
};

CKLD58_DownloaderDlg::CKLD58_DownloaderDlg(const DownloaderSettings& settings,
                                           const std::vector<std::string>& ports,
                                           outside::Prompts* prompts, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::KLD58_DownloaderDlg>()),
      own_prompts_(prompts ? nullptr : std::make_unique<outside::QtPrompts>(this)),
      prompts_(prompts ? prompts : own_prompts_.get()),
      reporter_(std::make_unique<Reporter>(this)),
      session_(std::make_unique<DownloadSession>(*reporter_)) {
  ui_->setupUi(this);
  // A caption without a close box: the dialog ends only through Close.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  FillCombo(ui_->portCombo, {"COM1", "COM2", "COM3", "COM4"});
  FillCombo(ui_->portCombo, ports);
  FillCombo(ui_->baudCombo, BaudTexts());
  FillCombo(ui_->adapterCombo, AdapterTexts());
  ui_->progressBar->setRange(0, 100);
  ui_->progressBar->setValue(0);
  SetStatus(kStandBy);
  LoadSettings(settings);

  connect(ui_->downloadButton, &QPushButton::clicked, this,
          &CKLD58_DownloaderDlg::OnDownloadClicked);
  connect(ui_->bootBrowseButton, &QPushButton::clicked, this, [this] { OnBrowse(BrowseBoot); });
  connect(ui_->loaderBrowseButton, &QPushButton::clicked, this, [this] { OnBrowse(BrowseLoader); });
  connect(ui_->firmwareBrowseButton, &QPushButton::clicked, this,
          [this] { OnBrowse(BrowseFirmware); });
  connect(ui_->closeButton, &QPushButton::clicked, this, &CKLD58_DownloaderDlg::accept);
}

CKLD58_DownloaderDlg::~CKLD58_DownloaderDlg() {
  // A download still running ends with the dialog: release a report that
  // waits for this thread, then stop the worker.
  reporter_->Close();
  session_.reset();
}

void CKLD58_DownloaderDlg::LoadSettings(const DownloaderSettings& settings) {
  const QString port = FromUtf8(settings.port);
  int port_index = -1;
  for (int i = 0; i < ui_->portCombo->count() && port_index < 0; ++i)
    if (ui_->portCombo->itemText(i).startsWith(port)) port_index = i;
  if (port_index >= 0)
    ui_->portCombo->setCurrentIndex(port_index);
  else
    ui_->portCombo->setEditText(port);
  ui_->baudCombo->setCurrentIndex(settings.baud_index);
  ui_->adapterCombo->setCurrentIndex(settings.adapter_index);
  ui_->bootFileEdit->setText(FromUtf8(settings.boot_file));
  ui_->loaderFileEdit->setText(FromUtf8(settings.loader_file));
  ui_->firmwareFileEdit->setText(FromUtf8(settings.firmware_file));
}

bool CKLD58_DownloaderDlg::ReadSettings(DownloaderSettings* settings, QString* error) const {
  const int baud = ExactItem(ui_->baudCombo);
  if (baud < 0) {
    *error = QString("Baudrate \"%1\" is not one of %2.")
                 .arg(ui_->baudCombo->currentText(), ItemList(BaudTexts()));
    return false;
  }
  const int adapter = ExactItem(ui_->adapterCombo);
  if (adapter < 0) {
    *error = QString("Adapter \"%1\" is not one of %2.")
                 .arg(ui_->adapterCombo->currentText(), ItemList(AdapterTexts()));
    return false;
  }
  settings->port = ui_->portCombo->currentText().trimmed().toStdString();
  settings->baud_index = baud;
  settings->adapter_index = adapter;
  settings->boot_file = ui_->bootFileEdit->text().toStdString();
  settings->loader_file = ui_->loaderFileEdit->text().toStdString();
  settings->firmware_file = ui_->firmwareFileEdit->text().toStdString();
  return true;
}

void CKLD58_DownloaderDlg::accept() {
  if (download_done_) {
    prompts_->Show(Plain(QCoreApplication::applicationName(), kPowerOffReminder));
  }
  QDialog::accept();
}

void CKLD58_DownloaderDlg::OnDownloadClicked() {
  if (session_->active()) {
    session_->Abort();
    return;
  }
  DownloaderSettings settings;
  QString error;
  if (!ReadSettings(&settings, &error)) {
    prompts_->Show(Plain(kCaption, error));
    return;
  }
  const SetupResult setup = session_->Prepare(settings);
  if (!setup.ok()) {
    prompts_->Show({outside::MessageIcon::kNone, setup.caption, setup.message, setup.detail});
    return;
  }
  if (!prompts_->AskOkCancel({outside::MessageIcon::kQuestion, kCaption, kPowerOnPrompt})) {
    session_->Decline();
    return;
  }
  SetStatus(kSynchronizingText);
  session_->Confirm();
}

void CKLD58_DownloaderDlg::OnBrowse(int which) {
  outside::OpenFileQuestion question;
  question.filters = {{kFilterNames[which], {"*.sre"}}, {"All Files", {"*"}}};
  const std::optional<std::string> path = prompts_->AskOpenFile(question);
  if (!path) return;
  QLineEdit* const edits[] = {ui_->bootFileEdit, ui_->loaderFileEdit, ui_->firmwareFileEdit};
  edits[which]->setText(FromUtf8(*path));
}

void CKLD58_DownloaderDlg::SetStatus(const QString& text) {
  ui_->statusLabel->setText(text);
  emit statusChanged(text);
}

void CKLD58_DownloaderDlg::HandleStatus(int code, const QString& detail) {
  if (code == StatusDone) download_done_ = true;
  if (code == StatusErase) download_done_ = false;
  if (code == StatusResync) ui_->progressBar->setValue(0);
  if (const char* text = StatusText(code)) SetStatus(text);
  if (!detail.isEmpty()) ui_->statusLabel->setToolTip(detail);
  if (EndsDownload(code)) {
    ui_->downloadButton->setText(kDoDownload);
    emit downloadEnded(code);
  }
}

void CKLD58_DownloaderDlg::HandleProgress(int percent) { ui_->progressBar->setValue(percent); }

void CKLD58_DownloaderDlg::HandleFirmwareBytes(int count) {
  SetStatus(QString::asprintf(kFirmwareBytesFormat, count));
}

void CKLD58_DownloaderDlg::HandleStarted() {
  ui_->statusLabel->setToolTip(QString());
  ui_->downloadButton->setText(kAbort);
}

void CKLD58_DownloaderDlg::HandleStartRefused(int error) {
  prompts_->Show(
      Plain("Serial Port Error", QString::asprintf("Error %d sending data to KLD58", error)));
}

}  // namespace kld58
