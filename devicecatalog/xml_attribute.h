#pragma once
// Sets an attribute in place when it exists, else appends it, so attribute
// order follows the order in which they were first set.

#include <pugixml.hpp>

namespace devicecatalog {

inline void SetAttribute(pugi::xml_node node, const char* name, const char* value) {
  pugi::xml_attribute attr = node.attribute(name);
  if (!attr) attr = node.append_attribute(name);
  attr.set_value(value);
}

}  // namespace devicecatalog
