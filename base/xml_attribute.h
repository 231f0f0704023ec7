// Setting an attribute of an element being built or edited.
#pragma once

#include <pugixml.hpp>
#include <string_view>

namespace base {

// Replaces the value of attribute `name` of `element`, or appends the
// attribute when the element has none of that name, so attributes keep the
// order in which they were first set. False when it cannot be set (no
// element, out of memory).
inline bool SetAttribute(pugi::xml_node element, const char* name, std::string_view value) {
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) attribute = element.append_attribute(name);
  return attribute && attribute.set_value(value.data(), value.size());
}

}  // namespace base
