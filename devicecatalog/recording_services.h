#pragma once
// A test double for the catalog's services: the log kept in memory, element
// ids counted from a number the test sets.

#include <functional>
#include <string>
#include <string_view>

#include "devicecatalog/catalog_services.h"

namespace devicecatalog::testing {

// Installs itself on construction and the stand-in again on destruction.
// The log is kept in `log` while open (and also written to the file when a
// path is given); Translate wraps texts as "[text]" when `translate` is set.
// `on_write`, when set, sees every text written to the log, so a test can act
// at a given step of a build.
class RecordingServices : public CatalogServices {
 public:
  RecordingServices();
  ~RecordingServices() override;

  void OpenLog(const std::string& path) override;
  void WriteLog(std::string_view text) override;
  void CloseLog() override;
  std::string Translate(const std::string& text) override;
  std::string CatalogRoot() const override { return root; }
  int TakeElementId() override { return next_id++; }
  void SetNextElementId(int next) override { next_id = next; }

  std::string log;
  std::function<void(std::string_view text)> on_write;
  bool log_open = true;
  bool translate = false;
  std::string root;
  int next_id = 0;
};

}  // namespace devicecatalog::testing
