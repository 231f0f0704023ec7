#include "downloader/ui/kld58_downloader_dialog.h"

#include "base/ui/gui_bridge.h"
#include "base/ui/qt_prompts.h"
#include "ui_kld58_downloader_dialog.h"

namespace kld58 {

namespace {

void FillCombo(QComboBox* combo, const std::vector<std::string>& items) {
  for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
}

// Selects the item that reads `text`, else types `text` into the edit field.
void SetComboText(QComboBox* combo, const std::string& text) {
  const int index = combo->findText(QString::fromStdString(text), Qt::MatchExactly);
  if (index >= 0)
    combo->setCurrentIndex(index);
  else
    combo->setEditText(QString::fromStdString(text));
}

}  // namespace

// Hands each report of the link's worker to the dialog's thread and waits
// until the dialog has shown it. When the dialog goes away the bridge is
// closed: the waits are released and later reports are dropped.
class CKLD58_DownloaderDlg::Reporter : public LinkObserver {
 public:
  explicit Reporter(CKLD58_DownloaderDlg* dialog) : dialog_(dialog), bridge_(dialog) {}

  void OnStatus(StatusCode code, const std::string& detail) override {
    progress_.OnStatus(code);
    bridge_.PostAndWait([this, code, detail] {
      const bool ended = dialog_->form_.Status(code, detail);
      dialog_->ShowView();
      if (ended) emit dialog_->downloadEnded(code);
    });
  }
  void OnProgress(int percent) override {
    if (!progress_.Passes(percent)) return;
    Show([this, percent] { dialog_->form_.Progress(percent); });
  }
  void OnFirmwareBytes(int count) override {
    Show([this, count] { dialog_->form_.FirmwareBytes(count); });
  }
  void OnStarted() override {
    Show([this] { dialog_->form_.Started(); });
  }
  void OnStartRefused(const std::error_code& error) override {
    bridge_.PostAndWait(
        [this, error] { dialog_->prompts_->Show(DownloaderForm::StartRefused(error)); });
  }

  void Close() { bridge_.Close(); }

 private:
  // Changes the form on the dialog's thread and shows the result.
  template <typename Change>
  void Show(Change change) {
    bridge_.PostAndWait([this, change] {
      change();
      dialog_->ShowView();
    });
  }

  CKLD58_DownloaderDlg* dialog_;
  base::GuiBridge bridge_;
  ProgressFilter progress_;  // worker thread only
};

CKLD58_DownloaderDlg::CKLD58_DownloaderDlg(const DownloaderSettings& settings,
                                           const std::vector<std::string>& ports,
                                           base::Prompts* prompts, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::KLD58_DownloaderDlg>()),
      own_prompts_(prompts ? nullptr : std::make_unique<base::QtPrompts>(this)),
      prompts_(prompts ? prompts : own_prompts_.get()),
      form_(ports),
      reporter_(std::make_unique<Reporter>(this)),
      session_(std::make_unique<DownloadSession>(*reporter_)) {
  ui_->setupUi(this);
  // A caption without a close box: the dialog ends only through Close.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  // The lists are the core's tables, shared with kld58-download.
  FillCombo(ui_->portCombo, form_.port_items());
  FillCombo(ui_->baudCombo, form_.baud_items());
  FillCombo(ui_->adapterCombo, form_.adapter_items());
  ShowView();
  ShowFields(form_.FieldsFor(settings));

  connect(ui_->downloadButton, &QPushButton::clicked, this,
          &CKLD58_DownloaderDlg::OnDownloadClicked);
  connect(ui_->bootBrowseButton, &QPushButton::clicked, this,
          [this] { OnBrowse(DownloaderFile::kBoot); });
  connect(ui_->loaderBrowseButton, &QPushButton::clicked, this,
          [this] { OnBrowse(DownloaderFile::kLoader); });
  connect(ui_->firmwareBrowseButton, &QPushButton::clicked, this,
          [this] { OnBrowse(DownloaderFile::kFirmware); });
  connect(ui_->closeButton, &QPushButton::clicked, this, &CKLD58_DownloaderDlg::accept);
}

CKLD58_DownloaderDlg::~CKLD58_DownloaderDlg() {
  // A download still running ends with the dialog: release a report that
  // waits for this thread, then stop the worker.
  reporter_->Close();
  session_.reset();
}

void CKLD58_DownloaderDlg::ShowFields(const DownloaderFields& fields) {
  SetComboText(ui_->portCombo, fields.port);
  SetComboText(ui_->baudCombo, fields.baud);
  SetComboText(ui_->adapterCombo, fields.adapter);
  ui_->bootFileEdit->setText(QString::fromStdString(fields.boot_file));
  ui_->loaderFileEdit->setText(QString::fromStdString(fields.loader_file));
  ui_->firmwareFileEdit->setText(QString::fromStdString(fields.firmware_file));
}

DownloaderFields CKLD58_DownloaderDlg::ReadFields() const {
  DownloaderFields fields;
  fields.port = ui_->portCombo->currentText().toStdString();
  fields.baud = ui_->baudCombo->currentText().toStdString();
  fields.adapter = ui_->adapterCombo->currentText().toStdString();
  fields.boot_file = ui_->bootFileEdit->text().toStdString();
  fields.loader_file = ui_->loaderFileEdit->text().toStdString();
  fields.firmware_file = ui_->firmwareFileEdit->text().toStdString();
  return fields;
}

void CKLD58_DownloaderDlg::ShowView() {
  const DownloaderView& view = form_.view();
  if (view.status_updates != shown_status_updates_) {
    shown_status_updates_ = view.status_updates;
    ui_->statusLabel->setText(QString::fromStdString(view.status));
    emit statusChanged(ui_->statusLabel->text());
  }
  ui_->detailLabel->setText(QString::fromStdString(view.status_detail));
  ui_->detailLabel->setVisible(!view.status_detail.empty());
  ui_->progressBar->setValue(view.progress);
  ui_->downloadButton->setText(QString::fromStdString(view.button));
  ui_->closeButton->setEnabled(view.close_enabled);
}

void CKLD58_DownloaderDlg::accept() {
  // Close is disabled while a download runs; Enter on the default button
  // must not get round that.
  if (!form_.view().close_enabled) return;
  if (form_.NeedsCloseReminder()) {
    prompts_->Show(DownloaderForm::CloseReminder());
  }
  QDialog::accept();
}

void CKLD58_DownloaderDlg::OnDownloadClicked() {
  if (session_->active()) {
    session_->Abort();
    return;
  }
  form_.NewAttempt();
  ShowView();
  DownloaderSettings settings;
  base::Message refusal;
  if (!form_.Read(ReadFields(), &settings, &refusal)) {
    prompts_->Show(refusal);
    return;
  }
  const SetupResult setup = session_->Prepare(settings);
  if (!setup.ok) {
    prompts_->Show(DownloaderForm::SetupFailure(setup));
    return;
  }
  if (!prompts_->AskOkCancel(DownloaderForm::PowerOnQuestion())) {
    session_->Decline();
    return;
  }
  form_.Synchronizing();
  ShowView();
  session_->Confirm();
}

void CKLD58_DownloaderDlg::OnBrowse(DownloaderFile file) {
  const std::optional<std::string> path = prompts_->AskOpenFile(DownloaderForm::FileQuestion(file));
  if (!path) return;
  QLineEdit* const edits[] = {ui_->bootFileEdit, ui_->loaderFileEdit, ui_->firmwareFileEdit};
  edits[static_cast<int>(file)]->setText(QString::fromStdString(*path));
}

}  // namespace kld58
