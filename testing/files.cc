/*
 * Helpers for checking files in tests: they read content and folder listings back, and build the
 * expected text or bytes to compare with.
 */
#include "testing/files.h"

#include <algorithm>

#include "base/read_file.h"

namespace testkit {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) { return base::ReadWholeFile(file.string()).bytes; }

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order, so without the sort a comparison with a fixed list could
  // fail at random.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ExpandDir(std::string text, const fs::path& dir) {
  const std::string path = dir.string();
  const std::string below = (dir / "").string();
  for (std::size_t at = 0; (at = text.find("DIR", at)) != std::string::npos;) {
    const bool folder = text.compare(at, 4, "DIR/") == 0;
    const std::string& with = folder ? below : path;
    text.replace(at, folder ? 4 : 3, with);
    // With dir "/tmp/a", "DIR/x DIR" becomes "/tmp/a/x /tmp/a". Stepping past the inserted path
    // keeps a "DIR" inside the path itself from being expanded again.
    at += with.size();
  }
  return text;
}

std::string Utf16Bytes(std::u16string_view text, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

}  // namespace testkit
