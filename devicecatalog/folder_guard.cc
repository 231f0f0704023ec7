#include "devicecatalog/folder_guard.h"

#include <filesystem>
#include <system_error>

namespace devicecatalog {

namespace fs = std::filesystem;

namespace {

std::string RealPath(const std::string& path) {
  std::error_code ec;
  fs::path real = fs::canonical(path.empty() ? "." : path, ec);
  return ec ? std::string() : real.string();
}

// The separator canonical paths are written with ('\\' on Windows).
bool IsSeparator(char c) {
  return c == '/' || c == static_cast<char>(fs::path::preferred_separator);
}

// True when `path` is `root` or lies below it (compared as whole names).
bool IsInside(const std::string& path, const std::string& root) {
  if (root.empty() || path.compare(0, root.size(), root) != 0) return false;
  return path.size() == root.size() || IsSeparator(root.back()) || IsSeparator(path[root.size()]);
}

bool IsLink(const std::string& path) {
  std::error_code ec;
  return fs::is_symlink(path, ec);
}

}  // namespace

FolderGuard::FolderGuard(const std::string& root, Report report, Entered entered)
    : real_root_(RealPath(root)), report_(std::move(report)), entered_(std::move(entered)) {}

FolderGuard::Verdict FolderGuard::Enter(const std::string& path) {
  Verdict verdict = Verdict::kEnter;
  DirectoryKey key;
  std::string real = RealPath(path);
  bool first = false;
  if (real.empty() || !GetDirectoryKey(real, key)) {
    verdict = Verdict::kUnreadable;
  } else if (!IsInside(real, real_root_)) {
    verdict = Verdict::kOutside;
  } else {
    auto [seen, inserted] = first_path_.emplace(key, path);
    first = inserted;
    if (!inserted && seen->second != path) verdict = Verdict::kSeen;
  }
  if (first && entered_) entered_(path);
  if (verdict != Verdict::kEnter && report_ && IsLink(path) && reported_.insert(path).second) {
    report_(path, verdict);
  }
  return verdict;
}

}  // namespace devicecatalog
