#include "devicecatalog/find_files.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/file_system.h"
#include "base/ignore_case.h"
#include "devicecatalog/folder_guard.h"

namespace devicecatalog {

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string name;
  bool directory = false;
};

// The entries of `directory` sorted by name; nothing when it cannot be read.
std::vector<Entry> ListDirectory(const std::string& directory) {
  std::vector<Entry> entries;
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // is_directory follows symbolic links, so a link to a directory counts as one. An entry that
    // cannot be examined is listed as a file.
    std::error_code type_error;
    entries.push_back({it->path().filename().string(), it->is_directory(type_error)});
  }
  // Directory iteration has no specified order; sorting makes the results repeatable.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

bool IsHidden(const std::string& name) { return !name.empty() && name.front() == '.'; }

void Find(const std::string& directory, const std::string& pattern, unsigned flags,
          FolderGuard* guard, std::vector<DirectoryKey>& trail, std::vector<std::string>& out) {
  std::vector<Entry> entries = ListDirectory(directory);
  bool with_hidden = flags & kFindHidden;
  bool only_directories = flags & kFindOnlyDirectories;
  bool with_directories = only_directories || (flags & kFindDirectories);
  for (const Entry& e : entries) {
    if (IsHidden(e.name) && !with_hidden) continue;
    if (e.directory ? !with_directories : only_directories) continue;
    if (MatchesPattern(e.name, pattern)) out.push_back(JoinPath(directory, e.name));
  }
  if (!(flags & kFindRecursive)) return;
  // Subdirectories are searched even when their own name does not match, so "*.xml" still finds
  // "a/b.xml".
  for (const Entry& e : entries) {
    if (!e.directory || (IsHidden(e.name) && !with_hidden)) continue;
    std::string sub = JoinPath(directory, e.name);
    if (guard) {
      if (guard->Enter(sub) == FolderGuard::Verdict::kEnter)
        Find(sub, pattern, flags, guard, trail, out);
      continue;
    }
    DirectoryKey key;
    if (!GetDirectoryKey(sub, key)) continue;
    // A symbolic link back to a directory on the current path would repeat forever.
    if (std::find(trail.begin(), trail.end(), key) != trail.end()) continue;
    // The key stays just for the descent, so a directory reached through two sibling links is
    // searched under both.
    trail.push_back(key);
    Find(sub, pattern, flags, guard, trail, out);
    trail.pop_back();
  }
}

}  // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative wildcard match with one backtracking point for the last '*'.
  size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || base::ToLowerAscii(pattern[p]) == base::ToLowerAscii(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> FindFiles(const std::string& directory, const std::string& pattern,
                                   unsigned flags, FolderGuard* guard) {
  std::vector<std::string> out;
  std::vector<DirectoryKey> trail;
  DirectoryKey key;
  if (guard) {
    if (guard->Enter(directory) != FolderGuard::Verdict::kEnter) return out;
  } else if (GetDirectoryKey(directory.empty() ? "." : directory, key)) {
    // With the starting directory on the trail, a link back to it is not followed either.
    trail.push_back(key);
  }
  Find(directory, pattern, flags, guard, trail, out);
  return out;
}

bool GetDirectoryKey(const std::string& path, DirectoryKey& key) {
  base::FileIdentity identity;
  if (!base::GetFileIdentity(path, &identity)) return false;
  key = {identity.device, identity.inode};
  return true;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string ResolveNameNoCase(const std::string& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  fs::path full(path);
  std::string wanted = full.filename().string();
  fs::path parent = full.parent_path();
  std::string folder = parent.empty() ? "." : parent.string();
  for (const Entry& e : ListDirectory(folder)) {
    if (base::EqualsIgnoreCase(e.name, wanted)) {
      return (parent / e.name).string();
    }
  }
  return path;
}

}  // namespace devicecatalog
