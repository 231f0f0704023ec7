#include "base/tools_root.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/environment.h"
#include "base/ignore_case.h"

namespace base {

std::string ToolsRootVariable() { return "VADAVURADIZA"; }

std::string ToolsRoot() { return EnvironmentVariable(ToolsRootVariable()).value_or(""); }

std::string ToolsRootUnsetMessage() {
  return "the tools root is not known: set the environment variable " + ToolsRootVariable() +
         " to the folder the tools are installed in (the one holding Catalog/)";
}

std::string CatalogDirectory(const std::string& tools_root) { return tools_root + "/Catalog/"; }

bool IsCatalogCacheName(const std::string& file_name) {
  return EqualsIgnoreCase(file_name, kCatalogCacheName);
}

CacheDeletion DeleteCatalogCaches(const std::string& catalog_dir) {
  namespace fs = std::filesystem;
  // An empty folder name means the current folder, never the file system root.
  const fs::path folder = catalog_dir.empty() ? fs::path(".") : fs::path(catalog_dir);
  // Collected first: removing entries while the listing runs may skip others.
  std::vector<fs::path> caches;
  CacheDeletion result;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_error;
    if (IsCatalogCacheName(it->path().filename().string()) && !it->is_directory(type_error)) {
      caches.push_back(it->path());
    }
  }
  if (ec && ec != std::errc::no_such_file_or_directory) {
    result.failures.push_back(folder.string() + ": " + ec.message());
  }
  for (const fs::path& cache : caches) {
    std::error_code remove_error;
    if (fs::remove(cache, remove_error)) {
      ++result.deleted;
    } else if (remove_error) {
      result.failures.push_back(cache.string() + ": " + remove_error.message());
    }
  }
  return result;
}

}  // namespace base
