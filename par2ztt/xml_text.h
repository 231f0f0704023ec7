// Reading element texts of hand-written XML files.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace par2ztt {

// The text content of an element: all text below it, in document order.
// Walks without recursion, so any nesting depth is safe.
std::string TextContent(const pugi::xml_node& element);

}  // namespace par2ztt
