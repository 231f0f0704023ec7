/*
 * Formats log messages and decides which services the catalog code gets: the installed object, or
 * a static fallback. The installed pointer is neither owned nor locked, so it must be replaced by
 * null before its object goes away.
 */
#include "devicecatalog/catalog_services.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "devicecatalog/catalog_log.h"

namespace devicecatalog {

void CatalogServices::Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_list copy;
  va_copy(copy, args);
  char small[512];
  int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  // A negative length means that formatting failed; the message is dropped.
  if (length < 0) {
    va_end(copy);
    return;
  }
  // The length excludes the terminator: 511 characters fit, 512 take the second pass.
  if (static_cast<size_t>(length) < sizeof small) {
    va_end(copy);
    WriteLog(std::string_view(small, static_cast<size_t>(length)));
    return;
  }
  // Paths can be long: format again into a buffer of the right size.
  std::vector<char> large(static_cast<size_t>(length) + 1);
  std::vsnprintf(large.data(), large.size(), format, copy);
  va_end(copy);
  WriteLog(std::string_view(large.data(), static_cast<size_t>(length)));
}

namespace {

// Used while no application object is installed: a real log, no
// translation, no catalog root.
class StandInServices : public CatalogServices {
 public:
  void OpenLog(const std::string& path) override { log_.Open(path); }
  void WriteLog(std::string_view text) override { log_.Write(text); }
  void CloseLog() override { log_.Close(); }
  std::string Translate(const std::string& text) override { return text; }
  std::string CatalogRoot() const override { return {}; }
  int TakeElementId() override { return next_id_++; }
  void SetNextElementId(int next) override { next_id_ = next; }

 private:
  CatalogLog log_;
  int next_id_ = 0;
};

StandInServices& StandIn() {
  // Created on first use and kept, so its id counter continues when null is installed again.
  static StandInServices services;
  return services;
}

CatalogServices* g_installed = nullptr;

}  // namespace

CatalogServices& GetCatalogServices() { return g_installed ? *g_installed : StandIn(); }

void SetCatalogServices(CatalogServices* services) { g_installed = services; }

}  // namespace devicecatalog
