#pragma once
// Directory listing for the catalog: entries sorted by name, names starting
// with a dot hidden, patterns ("*.ztc", "*.*") matched without regard to case.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace devicecatalog {

class FolderGuard;

enum FindFlags : unsigned {
  kFindRecursive = 1,    // then each sub-directory's matches, depth first
  kFindHidden = 2,       // include names that start with a dot
  kFindDirectories = 4,  // list directories as well as files
  kFindOnlyDirectories = 8,
};

// Full paths (`directory` + "/" + name) of the entries of `directory` that
// match `pattern`; with kFindRecursive a directory's own matches come before
// those of its sub-directories. A directory that cannot be read contributes
// nothing; a directory reached again through a symbolic link is not entered
// twice on one path. With a `guard`, `directory` and every sub-directory are
// entered only when the guard lets them (each real folder once per guard).
std::vector<std::string> FindFiles(const std::string& directory, const std::string& pattern,
                                   unsigned flags, FolderGuard* guard = nullptr);

// True when `name` matches `pattern` ('*' and '?', ASCII letters without
// regard to case; "*.*" matches every name).
bool MatchesPattern(const std::string& name, const std::string& pattern);

// `path` when it exists; otherwise the entry of its directory whose name
// equals its file name without regard to case, or `path` when there is none.
// The cache name "ZTCatalog.XML" is matched this way.
std::string ResolveNameNoCase(const std::string& path);

// Identifies a directory (device and inode; on Windows the volume serial
// number and the 64-bit file index) so that a symbolic link back to one
// already on the current scan path is recognised. False when `path` cannot
// be examined.
using DirectoryKey = std::pair<std::uint64_t, std::uint64_t>;
bool GetDirectoryKey(const std::string& path, DirectoryKey& key);

// `directory` and `name` joined by one separator.
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace devicecatalog
