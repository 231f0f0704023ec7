#pragma once
// What the catalog core needs from the module's application object: the
// catalog log, caption translation, the catalog root that replaces
// "%CATALOG%" in template image paths, and the process-wide element id
// counter. The application installs itself with SetCatalogServices; until it
// does (tools, tests, benchmarks) a plain implementation without translation
// stands in.

#include <string>
#include <string_view>

namespace devicecatalog {

class CatalogServices {
 public:
  virtual ~CatalogServices() = default;

  // Catalog log. OpenLog truncates or creates the file and writes its first
  // line; when the file cannot be created logging stays off until the next
  // OpenLog. WriteLog appends text only while the log is open.
  virtual void OpenLog(const std::string& path) = 0;
  virtual void WriteLog(std::string_view text) = 0;
  virtual void CloseLog() = 0;

  // printf-style convenience on top of WriteLog.
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // A caption or description in the user's language; `text` itself when
  // there is no translation.
  virtual std::string Translate(const std::string& text) = 0;

  // The directory string last passed to Load, unchanged (may be relative or
  // empty).
  virtual std::string CatalogRoot() const = 0;

  // Element ids: TakeElementId returns the counter and then increments it;
  // SetNextElementId is used by a build to restart numbering.
  virtual int TakeElementId() = 0;
  virtual void SetNextElementId(int next) = 0;
};

// The services in use: the installed ones, or a built-in stand-in.
CatalogServices& GetCatalogServices();

// Installs `services` for the whole process (not owned); null puts the
// built-in stand-in back.
void SetCatalogServices(CatalogServices* services);

}  // namespace devicecatalog
