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

SetupResult Failed(SetupResult::Status status, std::string caption, std::string headline,
                   std::string detail) {
  SetupResult result;
  result.status = status;
  result.caption = std::move(caption);
  result.headline = std::move(headline);
  // The detail names its file or device already.
  result.Fail({}, std::move(detail));
  return result;
}

}  // namespace

SetupResult DownloadSession::Prepare(const DownloaderSettings& settings) {
  SetupResult result;
  if (link_.active()) {
    // One line, one download: a second one would tear the first down unseen.
    return Failed(SetupResult::Status::kWorkerError, "KLD58 Downloader", "A download is running",
                  "abort it first");
  }
  if (!link_.StartWorker(&result.caption, &result.headline)) {
    result.status = SetupResult::Status::kWorkerError;
    return result;
  }
  DownloadFiles files;
  const FileToOpen order[] = {
      {&settings.boot_file, &files.boot, "Error opening boot file"},
      {&settings.loader_file, &files.loader, "Error opening prog file"},
      {&settings.firmware_file, &files.firmware, "Error opening KLD58 Firmware file"},
  };
  for (const FileToOpen& entry : order) {
    std::string error;
    if (entry.path->empty()) {
      error = "no file name given";
    } else if (LoadDownloadFile(*entry.path, entry.file, &error)) {
      continue;
    }
    return Failed(SetupResult::Status::kFileError, "File Error", entry.message, error);
  }
  // Nothing may reach the drive before every file is known to be good: the
  // download erases the flash long before it reaches the firmware's end.
  FileProblem problem;
  TransferSizes sizes;
  if (!CheckDownloadFiles(files, &problem, &sizes))
    return Failed(SetupResult::Status::kBadFile, "File Error", StatusText(problem.status),
                  problem.where);
  SerialPort port;
  const PortResult opened = port.Open(settings.port, settings.baud_index);
  if (!opened.ok)
    return Failed(SetupResult::Status::kPortError, "Serial Port Error", opened.headline,
                  opened.Message());
  link_.Arm(std::move(port), std::move(files), settings.adapter_index,
            BaudRateForIndex(settings.baud_index));
  result.ok = true;
  result.sizes = sizes;
  return result;
}

}  // namespace kld58
