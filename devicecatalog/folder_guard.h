#pragma once
// Which folders a catalog build may enter. Folder links make the tree a
// graph: a chain of folders that each link twice to the next is walked an
// exponential number of times, a link to "/" walks the whole machine, and a
// folder reached twice lists its templates twice. One guard serves both
// scans of a build, the category scan and the template scan, so that both
// follow one rule: each real folder (device and inode) is entered by one
// path only, the first one a scan took, and only folders whose real path
// lies inside the catalog folder. The template scan walks again the paths
// the category scan took, and is turned away where the category scan was.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "devicecatalog/find_files.h"

namespace devicecatalog {

class FolderGuard {
 public:
  enum class Verdict { kEnter, kSeen, kOutside, kUnreadable };
  // Called once for every path of a link that is turned away (a folder
  // reached again without a link is not news), so the build can log it.
  using Report = std::function<void(const std::string& path, Verdict verdict)>;
  // Called when a folder is entered for the first time, before the scan
  // reads anything in it.
  using Entered = std::function<void(const std::string& path)>;

  // `root` is the catalog folder; its real path is taken once here.
  explicit FolderGuard(const std::string& root, Report report = {}, Entered entered = {});

  // kEnter when `path` may be scanned: its real folder has not been entered
  // yet, or was entered by this same path.
  Verdict Enter(const std::string& path);

 private:
  std::string real_root_;
  std::map<DirectoryKey, std::string> first_path_;
  std::set<std::string> reported_;
  Report report_;
  Entered entered_;
};

}  // namespace devicecatalog
