#include "devicecatalog/catalog_fingerprint.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "devicecatalog/catalog_cache.h"
#include "devicecatalog/catalog_log.h"
#include "devicecatalog/find_files.h"
#include "base/tools_root.h"

namespace devicecatalog {

namespace fs = std::filesystem;

namespace {

constexpr const char kHeader[] = "catalog fingerprint 1";
constexpr const char kFolder[] = "folder\t";
constexpr const char kFile[] = "file\t";

bool IsOwnFile(const std::string& name) {
  for (const char* own : {base::kCatalogCacheName, kLogFileName, kFingerprintFileName}) {
    if (MatchesPattern(name, own)) return true;  // no wildcards: equal but for letter case
  }
  return false;
}

// "SIZE<TAB>MTIME" of a file, "dir" for a folder, "absent" when it is gone.
std::string Stamp(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return "absent";
  if (fs::is_directory(status)) return "dir";
  auto size = fs::file_size(path, ec);
  if (ec) return "unreadable";
  auto time = fs::last_write_time(path, ec);
  if (ec) return "unreadable";
  return std::to_string(size) + "\t" + std::to_string(time.time_since_epoch().count());
}

// The lines a folder contributes: its entries in name order.
void DescribeFolder(const std::string& folder, std::string& out) {
  out += kFolder + folder + "\n";
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.empty() && name.front() != '.' && !IsOwnFile(name)) names.push_back(name);
  }
  if (ec) out += "\tunreadable\n";
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    out += "\t" + name + "\t" + Stamp(fs::path(folder) / name) + "\n";
  }
}

// The path a fingerprint line speaks of; `folder` is the folder of the
// section the line stands in.
std::string PathOfLine(const std::string& line, const std::string& folder) {
  if (line.rfind(kFolder, 0) == 0) return line.substr(sizeof kFolder - 1);
  if (line.rfind(kFile, 0) == 0) {
    std::string rest = line.substr(sizeof kFile - 1);
    return rest.substr(0, rest.find('\t'));
  }
  if (line.starts_with('\t')) {
    std::string name = line.substr(1, line.find('\t', 1) - 1);
    return (fs::path(folder) / name).string();
  }
  return line;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string MakeFingerprint(const std::vector<std::string>& folders,
                            const std::vector<std::string>& files) {
  std::string out = std::string(kHeader) + "\n";
  for (const std::string& folder : folders) DescribeFolder(folder, out);
  std::set<std::string> unique;
  for (const std::string& file : files) unique.insert(fs::path(file).lexically_normal().string());
  for (const std::string& file : unique) out += kFile + file + "\t" + Stamp(file) + "\n";
  return out;
}

std::string FingerprintMismatch(const std::string& stored) {
  std::vector<std::string> lines = Lines(stored);
  if (lines.empty() || lines.front() != kHeader) return "the fingerprint is not readable";
  std::vector<std::string> folders, files;
  for (const std::string& line : lines) {
    if (line.rfind(kFolder, 0) == 0) folders.push_back(PathOfLine(line, {}));
    if (line.rfind(kFile, 0) == 0) files.push_back(PathOfLine(line, {}));
  }
  std::vector<std::string> now = Lines(MakeFingerprint(folders, files));
  std::string folder;
  for (size_t i = 0; i < lines.size() || i < now.size(); ++i) {
    if (i < lines.size() && lines[i].rfind(kFolder, 0) == 0) folder = PathOfLine(lines[i], {});
    if (i < lines.size() && i < now.size() && lines[i] == now[i]) continue;
    bool was_entry = i < lines.size() && lines[i].starts_with('\t');
    bool is_entry = i < now.size() && now[i].starts_with('\t');
    std::string was = i < lines.size() ? PathOfLine(lines[i], folder) : std::string();
    std::string is = i < now.size() ? PathOfLine(now[i], folder) : std::string();
    if (was_entry && is_entry && was != is) return is < was ? is + " is new" : was + " is gone";
    if (is_entry && !was_entry) return is + " is new";
    if (was_entry && !is_entry) return was + " is gone";
    return (was.empty() ? is : was) + " changed";
  }
  return {};
}

}  // namespace devicecatalog
