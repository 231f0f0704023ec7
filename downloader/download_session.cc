#include "downloader/download_session.h"

#include <utility>

#include "downloader/download_file.h"
#include "downloader/serial_port.h"

namespace kld58 {

namespace {

struct FileToOpen {
  const std::string* path;
  DownloadFile* file;
  const char* message;
};

SetupResult Failed(SetupResult::Status status, std::string caption, std::string headline,
                   outside::Where where, std::string what) {
  SetupResult result;
  result.status = status;
  result.caption = std::move(caption);
  result.headline = std::move(headline);
  result.Fail(std::move(where), std::move(what));
  return result;
}

}  // namespace

SetupResult DownloadSession::Prepare(const DownloaderSettings& settings) {
  SetupResult result;
  if (link_.active()) {
    // One line, one download: a second one would tear the first down unseen.
    return Failed(SetupResult::Status::WorkerError, "KLD58 Downloader", "A download is running", {},
                  "abort it first");
  }
  if (!link_.StartWorker(&result.caption, &result.headline)) {
    result.status = SetupResult::Status::WorkerError;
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
    // The reason names the file already.
    return Failed(SetupResult::Status::FileError, "File Error", entry.message, {}, error);
  }
  SerialPort port;
  const PortResult opened = port.Open(settings.port, settings.baud_index);
  if (!opened.ok)
    return Failed(SetupResult::Status::PortError, "Serial Port Error", opened.headline,
                  opened.where, opened.what);
  link_.Arm(std::move(port), std::move(files), settings.adapter_index,
            BaudRateForIndex(settings.baud_index));
  result.ok = true;
  return result;
}

}  // namespace kld58
