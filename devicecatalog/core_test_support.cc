/*
 * Gives tests a real directory on disk and catalog services whose log stays in memory. A
 * RecordingServices object must outlive the catalog calls that use it. Two of them do not nest,
 * since destroying either one uninstalls whichever is current.
 */
#include "devicecatalog/core_test_support.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace devicecatalog::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "catalog-core-XXXXXX").string();
  // mkdtemp writes the final name over the six X's, so it needs a writable copy with a terminating
  // null.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot create a scratch directory");
  path_ = buffer.data();
}

ScratchDir::~ScratchDir() {
  // Errors go into `ec` and are ignored, so a failed cleanup does not throw from the destructor.
  std::error_code ec;
  // Tests may take permissions away; give them back so removal works.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string ScratchDir::operator/(const std::string& relative) const {
  return path_ + "/" + relative;
}

std::string ScratchDir::Write(const std::string& relative, const std::string& content) const {
  std::string full = *this / relative;
  fs::create_directories(fs::path(full).parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out << content;
  return full;
}

std::string ReadFileText(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

RecordingServices::RecordingServices() { SetCatalogServices(this); }

RecordingServices::~RecordingServices() { SetCatalogServices(nullptr); }

void RecordingServices::OpenLog(const std::string&) {
  log.clear();
  logOpen = true;
}

void RecordingServices::WriteLog(std::string_view text) {
  if (logOpen) log += text;
}

void RecordingServices::CloseLog() { logOpen = false; }

std::string RecordingServices::Translate(const std::string& text) {
  return translate ? "[" + text + "]" : text;
}

}  // namespace devicecatalog::testing
