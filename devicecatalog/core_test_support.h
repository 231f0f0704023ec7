#pragma once
// Helpers for the catalog core tests: a scratch directory and services that
// record the log in memory.

#include <filesystem>
#include <string>

#include "devicecatalog/catalog_services.h"

namespace devicecatalog::testing {

// A fresh directory below the system's temporary folder, removed with its
// content on destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string operator/(const std::string& relative) const;
  // Writes `content` to `relative`, creating folders on the way; returns the full path.
  std::string Write(const std::string& relative, const std::string& content) const;

 private:
  std::string path_;
};

std::string ReadFileText(const std::string& path);

// Installs itself on construction and the stand-in again on destruction.
// The log is kept in `log` while open (and also written to the file when a
// path is given); Translate wraps texts as "[text]" when `translate` is set.
class RecordingServices : public CatalogServices {
 public:
  RecordingServices();
  ~RecordingServices() override;

  void OpenLog(const std::string& path) override;
  void WriteLog(std::string_view text) override;
  void CloseLog() override;
  std::string Translate(const std::string& text) override;
  std::string CatalogRoot() const override { return root; }
  int TakeElementId() override { return nextId++; }
  void SetNextElementId(int next) override { nextId = next; }

  std::string log;
  bool logOpen = true;
  bool translate = false;
  std::string root;
  int nextId = 0;
};

}  // namespace devicecatalog::testing
