#include "downloader/download_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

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

bool LoadDownloadFile(const std::string& path, DownloadFile* file, std::string* error) {
  std::error_code code;
  const auto status = std::filesystem::status(path, code);
  if (std::filesystem::is_directory(status)) {
    *error = path + ": is a directory";
    return false;
  }
  // A device or a pipe has no size to give progress by and may never end
  // (/dev/zero): only plain files are S-record files.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    *error = path + ": not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) {
    *error = path + ": cannot tell its size";
    return false;
  }
  if (static_cast<std::uint64_t>(size) > kMaxFileSize) {
    *error = path + ": " + std::to_string(size) + " bytes, more than an S-record file can hold";
    return false;
  }
  std::ostringstream raw;
  raw << in.rdbuf();
  if (in.bad()) {
    *error = path + ": read error";
    return false;
  }
  file->name = path;
  file->text = DropCarriageReturnsBeforeLineFeeds(raw.str());
  file->size_on_disk = static_cast<std::uint64_t>(size);
  return true;
}

DownloadFile DownloadFileFromText(std::string name, std::string text) {
  DownloadFile file;
  file.name = std::move(name);
  file.size_on_disk = text.size();
  file.text = std::move(text);
  return file;
}

}  // namespace kld58
