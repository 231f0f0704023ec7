// Setting attributes on the elements of a document being written.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace par2ztt {

// Appends attribute `name` to an element that does not have it yet (the
// writers fill fresh elements).
inline void AddAttribute(pugi::xml_node element, const char* name, const std::string& value) {
  element.append_attribute(name).set_value(value.c_str());
}

}  // namespace par2ztt
