#include "par2zte/catalog_path.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/tools_root.h"
#include "outside/path.h"

using base::CatalogDirectory;
using outside::CPath;

namespace par2zte {

std::string CatalogRelativePath(const std::string& tools_root, const std::string& file) {
  return CPath(file).BasedPath(CatalogDirectory(tools_root));
}

std::string TemplateFile(const std::string& tools_root, const std::string& reference) {
  std::string native = reference;
  std::replace(native.begin(), native.end(), '\\', '/');
  // A template on another drive than the catalog (Windows) has no path
  // relative to it: its reference keeps the drive and names the file itself.
  if (std::filesystem::path(native).has_root_name()) {
    return std::filesystem::path(native).lexically_normal().string();
  }
  // References climb out of the catalog with "..", worked out on the text of
  // the paths. Resolved the same way here, they also work when the catalog
  // folder itself is missing (no tools root: "/Catalog/../x.ztt").
  return std::filesystem::path(CatalogDirectory(tools_root) + native).lexically_normal().string();
}

bool IsReadableFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  return std::ifstream(path, std::ios::binary).is_open();
}

}  // namespace par2zte
