#include "downloader/download_file.h"

#include <system_error>

#include "base/file_system.h"

namespace kld58 {

namespace {

constexpr std::uint64_t kMaxFileSize = 64u << 20;

// The drive's files come from Windows tools: read them as a text-mode open
// would, so a line's carriage return never reaches the record reader.
std::string DropCarriageReturnsBeforeLineFeeds(const std::string& raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text.push_back(raw[i]);
  }
  return text;
}

}  // namespace

base::Result LoadDownloadFile(const std::string& path, DownloadFile* file) {
  base::Result result;
  const auto failed = [&result, &path](std::string why) {
    result.Fail({path}, std::move(why));
    return result;
  };
  // Opening does not wait on a named pipe; it is refused below, as a device
  // is: neither has a size to give progress by, and either may never end
  // (/dev/zero). Only plain files are S-record files.
  base::FileHandle handle;
  if (std::error_code code = handle.OpenForReading(path)) return failed(code.message());
  base::FileInfo info;
  if (std::error_code code = handle.Examine(&info)) return failed(code.message());
  if (info.kind == base::FileKind::kDirectory) return failed("is a directory");
  if (info.kind != base::FileKind::kRegular) return failed("not a regular file");
  if (info.size > kMaxFileSize)
    return failed(std::to_string(info.size) + " bytes, more than an S-record file can hold");
  std::string raw(info.size, '\0');
  std::size_t filled = 0;
  while (filled < raw.size()) {
    std::size_t got = 0;
    if (handle.Read(raw.data() + filled, raw.size() - filled, &got)) return failed("read error");
    if (got == 0) break;  // the file shrank while it was read
    filled += got;
  }
  raw.resize(filled);
  file->name = path;
  file->text = DropCarriageReturnsBeforeLineFeeds(raw);
  file->size_on_disk = info.size;
  result.ok = true;
  return result;
}

DownloadFile DownloadFileFromText(std::string name, std::string text) {
  DownloadFile file;
  file.name = std::move(name);
  file.size_on_disk = text.size();
  file.text = std::move(text);
  return file;
}

}  // namespace kld58
