/*
 * Finds serial device nodes by name prefix, drops ttyS nodes whose sysfs type reads 0, and returns
 * the paths of the rest. Device nodes and by-id entries are sorted separately with the same
 * digit-aware comparison, and the by-id entries go last. A directory that can't be opened counts
 * as empty.
 */
#include "downloader/port_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace kld58 {

namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Platform serial ports exist as device nodes whether or not a UART is
// fitted; the kernel says "0" (unknown) for the empty ones.
bool HasUart(const std::string& sys_root, const std::string& name) {
  std::ifstream type(sys_root + "/class/tty/" + name + "/type");
  int value = -1;
  // A missing or unreadable type file keeps the port, since only a definite 0 rules it out.
  if (!(type >> value)) return true;
  return value != 0;
}

// Orders names so that runs of digits compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) &&
        std::isdigit(static_cast<unsigned char>(b[j]))) {
      std::size_t i_end = i, j_end = j;
      while (i_end < a.size() && std::isdigit(static_cast<unsigned char>(a[i_end]))) ++i_end;
      while (j_end < b.size() && std::isdigit(static_cast<unsigned char>(b[j_end]))) ++j_end;
      const std::string x = a.substr(i, i_end - i), y = b.substr(j, j_end - j);
      // The longer run of digits counts as the larger number, so nothing is converted and nothing
      // can overflow: for ttyUSB2 and ttyUSB10, "2" is shorter than "10" and sorts first. Leading
      // zeros add to the length, so 01 sorts after 1.
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      i = i_end;
      j = j_end;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // At least one name is used up here, so the one with less left sorts first; equal names give
  // false, as std::sort requires.
  return a.size() - i < b.size() - j;
}

}  // namespace

std::vector<std::string> ListSerialPorts(const std::string& dev_root, const std::string& sys_root) {
  std::vector<std::string> ports;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dev_root, error)) {
    const std::string name = entry.path().filename().string();
    if (StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM") ||
        (StartsWith(name, "ttyS") && HasUart(sys_root, name)))
      ports.push_back(entry.path().string());
  }
  std::sort(ports.begin(), ports.end(), NaturalLess);
  std::vector<std::string> by_id;
  for (const auto& entry : fs::directory_iterator(dev_root + "/serial/by-id", error))
    by_id.push_back(entry.path().string());
  std::sort(by_id.begin(), by_id.end(), NaturalLess);
  ports.insert(ports.end(), by_id.begin(), by_id.end());
  return ports;
}

}  // namespace kld58
