#include "devicecatalog/catalog_log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "base/file_system.h"
#include "base/local_time.h"

namespace devicecatalog {

CatalogLog::~CatalogLog() { Close(); }

bool CatalogLog::Open(const std::string& path) {
  Close();
  if (path.empty()) return false;
  // Only a plain file: opening a named pipe for writing would wait for a
  // reader and hold up the load, and a device is no log. A symbolic link in
  // its place is replaced, never written through: it could name any file
  // the loading user may write.
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
    std::filesystem::remove(path, ec);
  }
  base::FileHandle file;
  if (file.CreateOrTruncate(path, /*follow_link=*/false)) return false;
  base::FileInfo info;
  if (file.Examine(&info) || info.kind != base::FileKind::kRegular) return false;
  file_ = file.ReleaseToStream("w");
  if (!file_) return false;
  Write(LogFirstLine());
  return true;
}

void CatalogLog::Write(std::string_view text) {
  if (file_ && !text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
}

void CatalogLog::Close() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

std::string LogFirstLine() {
  // English names whatever locale the host process has set.
  static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[129] = "";
  if (base::LocalTime(now, &local) && local.tm_wday >= 0 && local.tm_wday < 7 &&
      local.tm_mon >= 0 && local.tm_mon < 12) {
    std::snprintf(stamp, sizeof stamp, "%s, %s %02d, %d - %02d:%02d:%02d", kDays[local.tm_wday],
                  kMonths[local.tm_mon], local.tm_mday, local.tm_year + 1900, local.tm_hour,
                  local.tm_min, local.tm_sec);
  }
  return std::string("Catalog logfile created: ") + stamp + "\n";
}

}  // namespace devicecatalog
