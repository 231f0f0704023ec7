#include "outside/resources.h"

#include "base/tools_root.h"

namespace outside {

std::string GetResourceString(int id, const void* /*instance*/) {
  switch (id) {
    case res::kAllParameters:
      return "All parameters";
    case res::kToolsRootVariable:
      return base::ToolsRootVariable();
    default:
      return {};
  }
}

}  // namespace outside
