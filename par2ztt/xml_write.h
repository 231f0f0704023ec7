// Setting attributes on the elements of a document being written.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace par2ztt {

// Appends attribute `name` to an element that does not have it yet (the
// writers fill fresh elements).
inline void AddAttribute(pugi::xml_node element, const char* name, std::string_view value) {
  element.append_attribute(name).set_value(value.data(), value.size());
}

// Sets (or replaces) attribute `name` of `element`.
inline void SetAttribute(pugi::xml_node element, const char* name, const std::string& value) {
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) attribute = element.append_attribute(name);
  attribute.set_value(value.c_str());
}

}  // namespace par2ztt
