// One download as both front ends run it: the dialog and the command line
// tool. Setting up opens the three files and the port with the user-facing
// error texts, then arms the link; the caller asks the power question and
// confirms or declines; the link reports through the observer.
#pragma once

#include <string>

#include "base/result.h"
#include "downloader/downloader_settings.h"
#include "downloader/protocol.h"
#include "downloader/serial_link.h"

namespace kld58 {

// On failure Message() says which file or device and why, for a second line
// below the headline.
struct SetupResult : base::Result {
  // FileError: a file could not be opened; BadFile: a file was read but
  // would fail the download, found before anything was sent.
  enum class Status { kOk, kWorkerError, kFileError, kBadFile, kPortError };
  Status status = Status::kOk;
  std::string caption;   // message box caption: "File Error", "Serial Port Error", ...
  std::string headline;  // the text to show: "Error opening boot file", ...
  TransferSizes sizes;   // on success: what each phase will send
};

// The question to ask once the link is armed, and the reminder after a
// successful download when the dialog closes.
inline constexpr char kPowerOnPrompt[] =
    "Power OFF the drive, Close S0 jumper on R-KLD58 board, then power ON the drive";
inline constexpr char kPowerOffReminder[] =
    "Power OFF the drive, Open S0 jumper on R-KLD58 board, then power ON the drive";

class DownloadSession {
 public:
  explicit DownloadSession(LinkObserver& observer) : link_(observer) {}

  // Opens the boot, loader and firmware files (in that order), checks all
  // three completely, opens the port, then arms the link. A bad file fails
  // with the status text the download would have ended with and the detail
  // "file:line: reason", before the port is even opened. On failure nothing
  // stays open; while a download is active it refuses to start another.
  SetupResult Prepare(const DownloaderSettings& settings);
  // The user answered the power prompt.
  void Confirm() { link_.Start(); }
  void Decline() { link_.Cancel(); }
  void Abort() { link_.RequestAbort(); }

  // From Prepare until the final status (or Decline).
  bool active() const { return link_.active(); }
  WireCounters counters() const { return link_.counters(); }

 private:
  SerialLink link_;
};

}  // namespace kld58
