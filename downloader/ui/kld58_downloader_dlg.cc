/*
 * Runs the dialog's side of a download: widgets become a DownloaderSettings, the session checks
 * it, the user confirms, and the session starts. Reports then travel the other way: an observer
 * method posts a handler to the dialog's thread and blocks its caller until that handler has
 * changed the widgets. The download button serves both to start and to abort, and the session's
 * own state, not the button text, decides which. Teardown has a fixed order: waiting reports are
 * released before the session is destroyed.
 */
#include "downloader/ui/kld58_downloader_dlg.h"

#include <QMetaObject>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "downloader/ui/downloader_prompts.h"
#include "downloader/status.h"
#include "ui_kld58_downloader_dlg.h"

namespace kld58 {

namespace {

const char kCaption[] = "KLD58 Downloader";
const char kDoDownload[] = "Do Download";
const char kAbort[] = "Abort";
// The status line before the first download.
const char kStandBy[] = "StandBy";

// The values index both kFilters and the edits array in OnBrowse(), so all three must keep the
// same order.
enum BrowseTarget { BrowseBoot, BrowseLoader, BrowseFirmware };

const char* const kFilters[] = {
    "KLD58 Boot Files (*.sre);;All Files (*)",
    "KLD58 Loader Files (*.sre);;All Files (*)",
    "KLD58 Firmware Files (*.sre);;All Files (*)",
};

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// Appends without clearing, so the port list can be filled in two passes. Items keep the order of
// the source list, which is why a combo index can serve directly as baud_index or adapter_index.
void FillCombo(QComboBox* combo, const std::vector<std::string>& items) {
  for (const std::string& item : items) combo->addItem(FromUtf8(item));
}

// The index of the list item whose text is exactly `text`, or -1.
int ExactItem(const QComboBox* combo) {
  // Blanks around typed text are ignored, but the comparison itself is case-sensitive.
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
// what the user sees. When the dialog goes away the waits are released and
// later reports are dropped.
class CKLD58_DownloaderDlg::BlockingReporter : public LinkObserver {
 public:
  explicit BlockingReporter(CKLD58_DownloaderDlg* dialog) : dialog_(dialog) {}

  void OnStatus(int code, const std::string& detail) override {
    // Without this reset OnProgress() could swallow the first report of a phase. Say the last
    // value was 40 and a resync sets the bar to 0: a new report of 40 would equal last_percent_
    // and the bar would stay at 0.
    if (code == StatusBoot || code == StatusResync || code == StatusLoader ||
        code == StatusApplication)
      last_percent_ = -1;  // a new phase starts its bar afresh
    Deliver([this, code, detail = FromUtf8(detail)] { dialog_->HandleStatus(code, detail); });
  }
  void OnProgress(int percent) override {
    // Most records leave the percentage as it was; the bar need not hear it.
    if (percent == last_percent_) return;
    last_percent_ = percent;
    Deliver([this, percent] { dialog_->HandleProgress(percent); });
  }
  void OnFirmwareBytes(int count) override {
    Deliver([this, count] { dialog_->HandleFirmwareBytes(count); });
  }
  void OnStarted() override {
    Deliver([this] { dialog_->HandleStarted(); });
  }
  void OnStartRefused(int error) override {
    Deliver([this, error] { dialog_->HandleStartRefused(error); });
  }

  // Wakes a caller blocked in Deliver() and makes later calls return at once. The flag is set
  // under the mutex so that a waiter cannot miss it between testing its condition and going to
  // sleep.
  void Close() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    handled_.notify_all();
  }

 private:
  // Must not be called on the dialog's own thread: the handler is queued there and could not run
  // while that thread waits here.
  void Deliver(std::function<void()> handler) {
    std::unique_lock lock(mutex_);
    if (closing_) return;
    const std::uint64_t ticket = ++posted_;
    // Released before posting; the queued handler needs the same mutex to report that it is
    // finished.
    lock.unlock();
    QMetaObject::invokeMethod(
        dialog_,
        [this, handler = std::move(handler), ticket] {
          // Runs without the mutex, since a handler may take long, for example while a message box
          // is open. The ticket is marked done only afterwards, so the waiting caller resumes
          // after the widgets have changed.
          handler();
          std::lock_guard done(mutex_);
          done_ = ticket;
          handled_.notify_all();
        },
        Qt::QueuedConnection);
    lock.lock();
    // The condition covers spurious wake-ups and a handler that finished before the wait began:
    // ticket 5 goes on as soon as done_ is 5 or more.
    handled_.wait(lock, [this, ticket] { return done_ >= ticket || closing_; });
  }

  CKLD58_DownloaderDlg* dialog_;
  int last_percent_ = -1;  // worker thread only
  std::mutex mutex_;
  std::condition_variable handled_;
  // Number of the latest report posted; done_ is the latest one handled. Both are guarded by
  // mutex_, as is closing_.
  std::uint64_t posted_ = 0;
  std::uint64_t done_ = 0;
  bool closing_ = false;
};

// The initializers depend on the member order: prompts_ may point into own_prompts_, and the
// session takes a reference to the reporter, which therefore has to exist first and outlive it.
CKLD58_DownloaderDlg::CKLD58_DownloaderDlg(const DownloaderSettings& settings,
                                           const std::vector<std::string>& ports,
                                           DownloaderPrompts* prompts, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::KLD58_DownloaderDlg>()),
      own_prompts_(prompts ? nullptr : std::make_unique<MessageBoxPrompts>(this)),
      prompts_(prompts ? prompts : own_prompts_.get()),
      reporter_(std::make_unique<BlockingReporter>(this)),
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
  // Comes after the lists are filled, because selecting by index or by matching text needs the
  // items.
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

// The port is matched by prefix and the first hit wins: "COM3" selects index 2, and an empty port
// selects index 0, as every text starts with it. A port with no match is put in as free text.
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

// `settings` is written only after both checks have passed, so a refusal leaves it untouched. The
// baud rate is checked first, and a second wrong field is not reported until the first is
// corrected. The port and file names are passed on unchecked.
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
    prompts_->Inform(QCoreApplication::applicationName(), kPowerOffReminder, QString());
  }
  QDialog::accept();
}

// A successful Prepare() is answered by exactly one of Decline() or Confirm(), depending on the
// user's reply to the prompt.
void CKLD58_DownloaderDlg::OnDownloadClicked() {
  if (session_->active()) {
    session_->Abort();
    return;
  }
  DownloaderSettings settings;
  QString error;
  if (!ReadSettings(&settings, &error)) {
    prompts_->Inform(kCaption, error, QString());
    return;
  }
  const SetupResult setup = session_->Prepare(settings);
  if (!setup.ok) {
    prompts_->Inform(FromUtf8(setup.caption), FromUtf8(setup.headline), FromUtf8(setup.Message()));
    return;
  }
  if (!prompts_->Confirm(kCaption, kPowerOnPrompt)) {
    session_->Decline();
    return;
  }
  // Set before Confirm() so that the texts of the run's own reports come after it and replace it.
  SetStatus(kSynchronizingText);
  session_->Confirm();
}

// `which` must be a BrowseTarget value, since it indexes two arrays without a range check. An
// empty answer leaves the field as it was.
void CKLD58_DownloaderDlg::OnBrowse(int which) {
  const QString path = prompts_->PickFile(kFilters[which]);
  if (path.isEmpty()) return;
  QLineEdit* const edits[] = {ui_->bootFileEdit, ui_->loaderFileEdit, ui_->firmwareFileEdit};
  edits[which]->setText(path);
}

// The label changes before the signal goes out, so a listener that reads the label finds the same
// text.
void CKLD58_DownloaderDlg::SetStatus(const QString& text) {
  ui_->statusLabel->setText(text);
  emit statusChanged(text);
}

void CKLD58_DownloaderDlg::HandleStatus(int code, const QString& detail) {
  if (code == StatusDone) download_done_ = true;
  // Cleared at the erase and not at the start: a new run that ends before erasing keeps the flag
  // of the earlier success, and accept() still shows the reminder.
  if (code == StatusErase) download_done_ = false;
  if (code == StatusResync) ui_->progressBar->setValue(0);
  // A code without a text leaves the status line alone.
  if (const char* text = StatusText(code)) SetStatus(text);
  if (!detail.isEmpty()) ui_->statusLabel->setToolTip(detail);
  // The button is restored before downloadEnded goes out, so a listener already sees "Do
  // Download"; statusChanged for the same code was emitted while the old caption still showed.
  if (EndsDownload(code)) {
    ui_->downloadButton->setText(kDoDownload);
    emit downloadEnded(code);
  }
}

void CKLD58_DownloaderDlg::HandleProgress(int percent) { ui_->progressBar->setValue(percent); }

// kFirmwareBytesFormat is a printf format and must take exactly one int.
void CKLD58_DownloaderDlg::HandleFirmwareBytes(int count) {
  SetStatus(QString::asprintf(kFirmwareBytesFormat, count));
}

void CKLD58_DownloaderDlg::HandleStarted() {
  // Drops the detail of the previous run, which otherwise stays until a report brings a new one.
  ui_->statusLabel->setToolTip(QString());
  ui_->downloadButton->setText(kAbort);
}

// The reporting thread stays blocked in Deliver() until Inform() returns.
void CKLD58_DownloaderDlg::HandleStartRefused(int error) {
  prompts_->Inform("Serial Port Error", QString::asprintf("Error %d sending data to KLD58", error),
                   QString());
}

}  // namespace kld58
