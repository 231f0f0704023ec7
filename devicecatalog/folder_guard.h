#pragma once
// Which folders one catalog scan may enter. Folder links make the tree a
// graph: a chain of folders that each link twice to the next is walked an
// exponential number of times, a link to "/" walks the whole machine, and a
// folder reached twice lists its templates twice. The guard lets a scan enter
// each real folder (device and inode) once, and only folders whose real path
// lies inside the catalog folder.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "devicecatalog/find_files.h"

namespace devicecatalog {

class FolderGuard {
 public:
  enum class Verdict { kEnter, kSeen, kOutside, kUnreadable };
  // Called for every folder turned away through a link (a folder reached
  // again without a link is not news), so the scan can log it.
  using Report = std::function<void(const std::string& path, Verdict verdict)>;

  // `root` is the catalog folder; its real path is taken once here.
  explicit FolderGuard(const std::string& root, Report report = {});

  // kEnter, and remembers the folder, when `path` may be scanned.
  Verdict Enter(const std::string& path);

  // The folders entered, as their paths were given, in the order entered.
  const std::vector<std::string>& Entered() const { return entered_; }

 private:
  std::vector<std::string> entered_;
  std::string real_root_;
  std::set<DirectoryKey> seen_;
  Report report_;
};

}  // namespace devicecatalog
