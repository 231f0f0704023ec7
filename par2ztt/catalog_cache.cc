#include "par2ztt/catalog_cache.h"

#include <filesystem>
#include <system_error>

#include "par2ztt/text_util.h"

namespace par2ztt {

int DeleteCatalogCache(const std::string& catalogDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(catalogDir, ec);
  if (ec) return 0;
  // A listing error part way leaves the rest of the folder unvisited; the
  // cache is then at worst left in place, as for a failed deletion.
  int deleted = 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (!EqualsIgnoreCase(entry.path().filename().string(), kCatalogCacheFile)) continue;
    std::error_code typeError;
    if (entry.is_directory(typeError)) continue;
    std::error_code removeError;
    if (fs::remove(entry.path(), removeError)) ++deleted;
  }
  return deleted;
}

}  // namespace par2ztt
