// Where the installed tools live: the tools root names the catalog and the
// programs that par2ztt starts after a conversion.
#pragma once

#include <string>

namespace par2ztt {

inline constexpr const char* kToolsRootVariable = "VADAVURADIZA";

// The value of VADAVURADIZA, taken as it is; unset counts as empty.
std::string ToolsRootFromEnvironment();

// tools root + "/Catalog/". With an empty root this is "/Catalog/".
std::string CatalogDirectory(const std::string& toolsRoot);

}  // namespace par2ztt
