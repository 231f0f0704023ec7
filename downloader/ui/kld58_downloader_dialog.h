// The main dialog of KLD58_Downloader: port, rate, adapter and the three
// S-record files; "Do Download" (which reads "Abort" while a download runs),
// a status line and a progress bar. The form file holds the layout and the
// texts, DownloaderForm the rules; this class copies between them and the
// widgets and wires the signals. The download runs on the serial link's
// worker; its reports come to this dialog's thread through base::GuiBridge,
// so the link waits until the dialog has shown each one.
#pragma once

#include <QDialog>
#include <memory>

#include "base/prompts.h"
#include "downloader/download_session.h"
#include "downloader/downloader_form.h"
#include "downloader/downloader_settings.h"

namespace Ui {
class KLD58_DownloaderDlg;
}

namespace kld58 {

class CKLD58_DownloaderDlg : public QDialog {
  Q_OBJECT

 public:
  // `prompts` answers the dialog's questions; nullptr uses message boxes.
  // `ports` are the serial devices the port list offers.
  CKLD58_DownloaderDlg(const DownloaderSettings& settings, const std::vector<std::string>& ports,
                       base::Prompts* prompts = nullptr, QWidget* parent = nullptr);
  ~CKLD58_DownloaderDlg() override;

  // Set when "All done" came, cleared when an erase starts.
  bool download_done() const { return form_.download_done(); }

 signals:
  // The status line changed (the same text as shown).
  void statusChanged(const QString& text);
  // A download ended with this status code.
  void downloadEnded(int code);

 public slots:
  // Closes the dialog; after a successful download the user is first
  // reminded to open the S0 jumper again. Does nothing while a download
  // runs (Close is off then; Abort ends it).
  void accept() override;
  // Escape does nothing: the dialog closes only through its Close button.
  void reject() override {}

 private slots:
  void OnDownloadClicked();
  void OnBrowse(DownloaderFile file);

 private:
  class Reporter;
  void ShowFields(const DownloaderFields& fields);
  DownloaderFields ReadFields() const;
  // Shows the form's view; the status line first, so a watcher of
  // statusChanged sees the button as it was when the status came.
  void ShowView();

  std::unique_ptr<Ui::KLD58_DownloaderDlg> ui_;
  std::unique_ptr<base::Prompts> own_prompts_;
  base::Prompts* prompts_;
  DownloaderForm form_;
  int shown_status_updates_ = -1;
  std::unique_ptr<Reporter> reporter_;
  std::unique_ptr<DownloadSession> session_;
};

}  // namespace kld58
