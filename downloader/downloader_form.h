// The rules of the KLD58_Downloader dialog, without Qt: the lists its combos
// offer, how settings become the controls' texts and back, what the status
// line, the progress bar and the download button show as a download goes,
// and every question and message the dialog asks or shows. The dialog only
// copies DownloaderFields and DownloaderView to and from its widgets.
#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "base/prompts.h"
#include "downloader/baud_rates.h"
#include "downloader/download_session.h"
#include "downloader/downloader_settings.h"

namespace kld58 {

// The dialog's input controls as the texts they hold.
struct DownloaderFields {
  std::string port;  // the list item, or the text typed when none matches
  std::string baud;
  std::string adapter;
  std::string boot_file;
  std::string loader_file;
  std::string firmware_file;
  bool operator==(const DownloaderFields&) const = default;
};

// What the dialog shows of a download.
struct DownloaderView {
  std::string status = "StandBy";
  // Counts every time the status line is set, also to the text it had:
  // each report is news to whoever watches the line.
  int status_updates = 0;
  // Why a download failed (which file or line and what, or which phase the
  // drive did not answer in), shown below the status; empty otherwise.
  std::string status_detail;
  int progress = 0;  // 0..100
  std::string button = "Do Download";
  // Closing the dialog would end a download half-way and leave the drive's
  // flash erased: while one runs, Abort is the way out.
  bool close_enabled = true;
  bool operator==(const DownloaderView&) const = default;
};

// The three files, in the order of their rows.
enum class DownloaderFile { kBoot, kLoader, kFirmware };

class DownloaderForm {
 public:
  // The port list offers `device_ports`, the machine's serial devices.
  explicit DownloaderForm(const std::vector<std::string>& device_ports);

  const std::vector<std::string>& port_items() const { return port_items_; }
  const std::vector<std::string>& baud_items() const { return BaudTexts(); }
  const std::vector<std::string>& adapter_items() const { return AdapterTexts(); }

  // The controls' texts for `settings`. The port is shown as the device it
  // names ("COM3" is /dev/ttyS2 on Linux): the list item that is that
  // device, else the first item that begins with it (not when it ends in a
  // digit: /dev/ttyS1 is no prefix of /dev/ttyS10), else the device as
  // typed. A baud or adapter index outside its list leaves the text empty.
  DownloaderFields FieldsFor(const DownloaderSettings& settings) const;

  // The settings the controls hold. A baud or adapter text (blanks around it
  // ignored) that is not exactly one of the list items is refused: returns
  // false and sets `refusal` to the message that says which.
  bool Read(const DownloaderFields& fields, DownloaderSettings* settings,
            base::Message* refusal) const;

  // Questions and messages.
  static base::Message PowerOnQuestion();
  static base::Message SetupFailure(const SetupResult& setup);
  static base::Message StartRefused(const std::error_code& error);
  // The reminder to show when the dialog closes; only after a download that
  // ended with "All done".
  bool NeedsCloseReminder() const { return download_done_; }
  static base::Message CloseReminder();
  static base::OpenFileQuestion FileQuestion(DownloaderFile file);

  // A download as it goes, and what the dialog shows of it.
  const DownloaderView& view() const { return view_; }
  // The user asked for a download: what an earlier one left on the status
  // line, below it and on the bar goes, so that a refusal that follows is
  // not read beside an old "All done" and a full bar.
  void NewAttempt();
  void Synchronizing();  // the user confirmed the power question
  void Started();        // the link's first write went out
  // A status report; true when it ends the download.
  bool Status(StatusCode code, const std::string& detail);
  void Progress(int percent);
  void FirmwareBytes(int count);

  // Set by "All done", cleared when an erase starts.
  bool download_done() const { return download_done_; }

 private:
  void SetStatus(const std::string& text);
  std::string FailureReason(StatusCode code, const std::string& detail) const;

  std::vector<std::string> port_items_;
  DownloaderView view_;
  std::string phase_;  // the status text of the phase that runs
  bool download_done_ = false;
};

// Runs on the link's worker before a progress report crosses to the GUI
// thread: most records leave the percentage as it was, and the bar need not
// hear that; a new phase starts the bar afresh.
class ProgressFilter {
 public:
  void OnStatus(StatusCode code);
  // True when `percent` differs from the last one passed in this phase.
  bool Passes(int percent);

 private:
  int last_percent_ = -1;
};

}  // namespace kld58
