/*
 * Reads the tools root from the environment and appends the catalog folder to a given root.
 */
#include "par2ztt/tools_root.h"

#include <cstdlib>

namespace par2ztt {

std::string ToolsRootFromEnvironment() {
  const char* value = std::getenv(kToolsRootVariable);
  return value ? value : "";
}

std::string CatalogDirectory(const std::string& toolsRoot) { return toolsRoot + "/Catalog/"; }

}  // namespace par2ztt
