// Loading XML files with an error text that names the file and line.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace par2ztt {

// Reads and parses `path` into `doc`. On failure returns false and fills
// `error` ("aux.xml:4: Start-end tags mismatch" or "aux.xml: cannot read: ...").
bool LoadXmlFile(const std::string& path, pugi::xml_document* doc, std::string* error);

// The text content of an element: all text below it, in document order.
std::string TextContent(const pugi::xml_node& node);

}  // namespace par2ztt
