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

}  // namespace par2ztt
