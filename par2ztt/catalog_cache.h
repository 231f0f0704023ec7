// The device catalog keeps its scan of the catalog directory in a cache file;
// after a new template is stored the cache is deleted so the catalog
// rebuilds itself on its next load.
#pragma once

#include <string>

namespace par2ztt {

inline constexpr const char* kCatalogCacheFile = "ZTCatalog.xml";

// Deletes every file in `catalogDir` (not below it) whose name is
// "ZTCatalog.xml" in any letter case: the catalog writes "ZTCatalog.XML" and
// the name is one file where the format comes from. Failures are ignored: a
// stale cache only costs the catalog a rebuild check. Returns how many files
// were deleted.
int DeleteCatalogCache(const std::string& catalogDir);

}  // namespace par2ztt
