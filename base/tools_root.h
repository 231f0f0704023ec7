// Where the installed tools live. The environment variable "VADAVURADIZA"
// names the tools root; its "Catalog" folder holds the device templates, the
// catalog's cache file and its log.
#pragma once

#include <string>
#include <vector>

namespace base {

// The cache file the catalog keeps in its folder. Older versions wrote other
// letter cases, so the name is matched without regard to case.
inline constexpr char kCatalogCacheName[] = "ZTCatalog.XML";

// The name of the tools-root variable ("VADAVURADIZA").
std::string ToolsRootVariable();

// The value of the tools-root variable, taken as it is; unset counts as empty.
std::string ToolsRoot();

// What a program says when it needs the tools root and the variable is unset
// or empty.
std::string ToolsRootUnsetMessage();

// tools root + "/Catalog/" ("/Catalog/" alone for an empty root).
std::string CatalogDirectory(const std::string& tools_root);

// True when `file_name` (no folder) names the catalog cache in any letter case.
bool IsCatalogCacheName(const std::string& file_name);

struct CacheDeletion {
  int deleted = 0;
  // "<file>: <reason>" for each cache file that stays (a read-only folder,
  // an immutable file), and for a catalog folder that cannot be listed.
  std::vector<std::string> failures;
};

// Deletes every catalog cache file directly in `catalog_dir` (not below it),
// whatever the letter case of its name, so the catalog rebuilds itself on its
// next load. Folders of that name stay; a missing catalog folder is no
// failure. A failure does not stop the others.
CacheDeletion DeleteCatalogCaches(const std::string& catalog_dir);

}  // namespace base
