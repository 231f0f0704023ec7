#include "outside/tools_root.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "outside/ignore_case.h"
#include "outside/resources.h"

namespace outside {

std::string ToolsRootVariable() { return GetResourceString(res::kToolsRootVariable); }

std::string ToolsRoot() {
  const char* value = std::getenv(ToolsRootVariable().c_str());
  // A std::string must not be built from a null pointer, so an unset variable is turned into ""
  // here.
  return value != nullptr ? value : "";
}

std::string ToolsRootUnsetMessage() {
  return "the tools root is not known: set " + ToolsRootVariable() +
         " to the folder the tools are installed in";
}

std::string CatalogDirectory(const std::string& tools_root) { return tools_root + "/Catalog/"; }

bool IsCatalogCacheName(const std::string& file_name) {
  return EqualsIgnoreCase(file_name, kCatalogCacheName);
}

int DeleteCatalogCaches(const std::string& catalog_dir) {
  namespace fs = std::filesystem;
  // An empty folder name means the current folder, never the file system root.
  const fs::path folder = catalog_dir.empty() ? fs::path(".") : fs::path(catalog_dir);
  // Collected first: removing entries while the listing runs may skip others.
  // A listing error part way leaves the rest in place, as a failed deletion does.
  std::vector<fs::path> caches;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_error;
    if (IsCatalogCacheName(it->path().filename().string()) && !it->is_directory(type_error)) {
      caches.push_back(it->path());
    }
  }
  int deleted = 0;
  for (const fs::path& cache : caches) {
    std::error_code remove_error;
    if (fs::remove(cache, remove_error)) ++deleted;
  }
  return deleted;
}

}  // namespace outside
