#pragma once
// A folder's entries with what the catalog fingerprint needs of each, read
// with the fewest system calls the platform allows: the entry kind comes with
// the name, and a file costs one stat (a platform whose listing carries dates
// with the names costs none). Implemented in folder_listing_posix.cc and
// folder_listing_win32.cc.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace devicecatalog {

// Which version of a file is there: a file rewritten in place changes its
// size or date, one replaced by a rename changes its identity.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct FolderEntry {
  enum class Kind { kFile, kFolder, kLink, kOther };
  std::string name;
  Kind kind = Kind::kOther;
  FileStamp stamp;          // for a file, and for a link that leads to a file
  bool stamped = false;     // whether `stamp` was taken
  std::string link_target;  // for a link: what it says
};

// The entries of `folder` that `wanted` accepts (by name), unsorted. False
// when the folder cannot be read.
bool ListFolderWithStamps(const std::string& folder,
                          const std::function<bool(std::string_view name)>& wanted,
                          std::vector<FolderEntry>* entries);

// The stamp of the file `path` names (links followed); false when there is
// no regular file there.
bool StampFile(const std::string& path, FileStamp* stamp);

}  // namespace devicecatalog
