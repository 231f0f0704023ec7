// The main dialog of KLD58_Downloader: port, rate, adapter and the three
// S-record files; "Do Download" (which reads "Abort" while a download runs),
// a status line and a progress bar. The download itself runs on the serial
// link's worker; its reports come to this dialog's thread through the shared
// GuiBridge, so the link waits until the dialog has shown each one.
#pragma once

#include <QDialog>
#include <memory>

#include "downloader/download_session.h"
#include "downloader/downloader_settings.h"
#include "outside/prompts.h"

namespace Ui {
class KLD58_DownloaderDlg;
}

namespace kld58 {

class CKLD58_DownloaderDlg : public QDialog {
  Q_OBJECT

 public:
  // `prompts` answers the dialog's questions; nullptr uses message boxes.
  // `ports` are the device paths offered after "COM1" ... "COM4".
  CKLD58_DownloaderDlg(const DownloaderSettings& settings, const std::vector<std::string>& ports,
                       outside::Prompts* prompts = nullptr, QWidget* parent = nullptr);
  ~CKLD58_DownloaderDlg() override;

  // Puts the settings into the controls.
  void LoadSettings(const DownloaderSettings& settings);
  // Reads the controls back. A baud or adapter text that matches no list
  // item is refused: returns false and sets `error` to say which.
  bool ReadSettings(DownloaderSettings* settings, QString* error) const;

  // Set when "All done" came, cleared when an erase starts.
  bool download_done() const { return download_done_; }

 signals:
  // The status line changed (the same text as shown).
  void statusChanged(const QString& text);
  // A download ended with this status code.
  void downloadEnded(int code);

 public slots:
  // Closes the dialog; after a successful download the user is first
  // reminded to open the S0 jumper again.
  void accept() override;
  // Escape does nothing: the dialog closes only through its Close button.
  void reject() override {}

 private slots:
  void OnDownloadClicked();
  void OnBrowse(int which);

 private:
  class Reporter;
  void SetStatus(const QString& text);
  void HandleStatus(int code, const QString& detail);
  void HandleProgress(int percent);
  void HandleFirmwareBytes(int count);
  void HandleStarted();
  void HandleStartRefused(int error);

  std::unique_ptr<Ui::KLD58_DownloaderDlg> ui_;
  std::unique_ptr<outside::Prompts> own_prompts_;
  outside::Prompts* prompts_;
  bool download_done_ = false;
  std::unique_ptr<Reporter> reporter_;
  std::unique_ptr<DownloadSession> session_;
};

}  // namespace kld58
