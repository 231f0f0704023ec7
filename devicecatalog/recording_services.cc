/*
 * Records the catalog's log in memory for tests, serving as the installed services for as long as
 * the object lives.
 */
#include "devicecatalog/recording_services.h"

namespace devicecatalog::testing {

RecordingServices::RecordingServices() { SetCatalogServices(this); }

RecordingServices::~RecordingServices() { SetCatalogServices(nullptr); }

void RecordingServices::OpenLog(const std::string&) {
  log.clear();
  log_open = true;
}

void RecordingServices::WriteLog(std::string_view text) {
  if (log_open) log += text;
  // Called even while the log is closed.
  if (on_write) on_write(text);
}

void RecordingServices::CloseLog() { log_open = false; }

std::string RecordingServices::Translate(const std::string& text) {
  return translate ? "[" + text + "]" : text;
}

}  // namespace devicecatalog::testing
