#pragma once
// The catalog log file "ZTCatalog.LOG": replaced by a new file at every load, first line
// "Catalog logfile created: <local time>\n", then every message as written.

#include <cstdio>
#include <string>
#include <string_view>

namespace devicecatalog {

inline constexpr const char* kLogFileName = "ZTCatalog.LOG";

class CatalogLog {
 public:
  CatalogLog() = default;
  CatalogLog(const CatalogLog&) = delete;
  CatalogLog& operator=(const CatalogLog&) = delete;
  ~CatalogLog();

  // Closes an open log, then puts a new file in the place of `path` and
  // writes the first line. An empty path does nothing; a file that cannot be
  // created, or a name held by something other than a file or a link (a
  // folder, a named pipe, a device), leaves the log closed (messages are
  // dropped) and returns false.
  bool Open(const std::string& path);
  // Appends `text` when the log is open; otherwise drops it.
  void Write(std::string_view text);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};

// "Catalog logfile created: Monday, March 02, 2026 - 09:05:01\n" for the
// current local time.
std::string LogFirstLine();

}  // namespace devicecatalog
