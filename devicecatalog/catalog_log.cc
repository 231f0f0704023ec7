#include "devicecatalog/catalog_log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "base/file_system.h"
#include "base/local_time.h"

namespace devicecatalog {

CatalogLog::~CatalogLog() { Close(); }

bool CatalogLog::Open(const std::string& path) {
  namespace fs = std::filesystem;
  Close();
  if (path.empty()) return false;
  // Only a plain file, or a symbolic link, is a log to replace: a named pipe
  // or a device in its place is left alone, and the log stays closed.
  std::error_code ec;
  fs::file_status status = fs::symlink_status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status)) return false;
  // The log is written to a new file that then takes the name, as the cache
  // does: the name may be a symbolic link or a hard link to another file the
  // loading user may write, and writing through it would overwrite that file.
  // The new file only ever gets created, never opened: one left by a load
  // that was killed, or planted there, loses its name first.
  fs::path target(path);
  fs::path fresh = target.parent_path() / ("." + target.filename().string() + ".new");
  base::FileHandle file;
  if (file.CreateNew(fresh)) {
    fs::remove(fresh, ec);
    if (file.CreateNew(fresh)) return false;
  }
  fs::rename(fresh, target, ec);
  if (ec) {
    fs::remove(fresh, ec);
    return false;
  }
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
