#include "downloader/download_session.h"

#include <utility>

#include "downloader/download_file.h"
#include "downloader/protocol.h"
#include "downloader/serial_port.h"
#include "downloader/status.h"

namespace kld58 {

namespace {

struct FileToOpen {
  const std::string* path;
  DownloadFile* file;
  const char* message;
};

// `problem` says which file or device and why, for the line below the
// headline.
SetupResult Failed(SetupResult::Status status, std::string caption, std::string headline,
                   const base::Result& problem) {
  SetupResult result;
  result.status = status;
  result.caption = std::move(caption);
  result.headline = std::move(headline);
  result.Fail(problem.where, problem.what);
  return result;
}

}  // namespace

SetupResult DownloadSession::Prepare(const DownloaderSettings& settings) {
  SetupResult result;
  if (link_.active()) {
    // One line, one download: a second one would tear the first down unseen.
    return Failed(SetupResult::Status::kWorkerError, "KLD58 Downloader", "A download is running",
                  {false, {}, "abort it first"});
  }
  if (const WorkerResult started = link_.StartWorker(); !started.ok) {
    // The text is the headline; there is nothing more to say below it.
    result.status = SetupResult::Status::kWorkerError;
    result.caption = started.caption;
    result.headline = started.what;
    return result;
  }
  DownloadFiles files;
  const FileToOpen order[] = {
      {&settings.boot_file, &files.boot, "Error opening boot file"},
      {&settings.loader_file, &files.loader, "Error opening prog file"},
      {&settings.firmware_file, &files.firmware, "Error opening KLD58 Firmware file"},
  };
  for (const FileToOpen& entry : order) {
    if (entry.path->empty()) {
      base::Result missing;
      missing.Fail({}, "no file name given");
      return Failed(SetupResult::Status::kFileError, "File Error", entry.message, missing);
    }
    if (const base::Result loaded = LoadDownloadFile(*entry.path, entry.file); !loaded.ok)
      return Failed(SetupResult::Status::kFileError, "File Error", entry.message, loaded);
  }
  // Nothing may reach the drive before every file is known to be good: the
  // download erases the flash long before it reaches the firmware's end.
  const FileCheck check = CheckDownloadFiles(files);
  if (!check.ok)
    return Failed(SetupResult::Status::kBadFile, "File Error", StatusText(check.status), check);
  SerialPort port;
  const PortResult opened = port.Open(settings.port, settings.baud_index);
  if (!opened.ok)
    return Failed(SetupResult::Status::kPortError, "Serial Port Error", opened.headline, opened);
  link_.Arm(std::move(port), std::move(files), settings.adapter_index,
            BaudRateForIndex(settings.baud_index));
  result.ok = true;
  result.sizes = check.sizes;
  return result;
}

}  // namespace kld58
