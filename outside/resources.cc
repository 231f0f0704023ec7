/*
 * A switch maps each listed number to its text, and other numbers give an empty string.
 */
#include "outside/resources.h"

namespace outside {

std::string GetResourceString(int id, const void* /*instance*/) {
  switch (id) {
    case res::kAllParameters:
      return "All parameters";
    case res::kToolsRootVariable:
      return "VADAVURADIZA";
    default:
      return {};
  }
}

}  // namespace outside
