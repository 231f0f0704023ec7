/*
 * Reads a whole file into memory, parses it with pugixml and turns a failure into a message with
 * path and, for syntax errors, line. Keeping the content in memory is what allows the line to be
 * counted afterwards.
 */
#include "par2ztt/xml_load.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace par2ztt {

bool LoadXmlFile(const std::string& path, pugi::xml_document* doc, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    *error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  const pugi::xml_parse_result result =
      doc->load_buffer(content.data(), content.size(), pugi::parse_default | pugi::parse_comments,
                       pugi::encoding_auto);
  if (!result) {
    // Clamped to the content so that the count below cannot run past its end.
    const size_t offset =
        std::min(static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0)), content.size());
    const long line = 1 + std::count(content.begin(), content.begin() + offset, '\n');
    *error = path + ":" + std::to_string(line) + ": " + result.description();
    return false;
  }
  if (!doc->document_element()) {
    *error = path + ": no document element";
    return false;
  }
  return true;
}

// Recurses into child elements, so "a<b>c</b>d" yields "acd"; comments, which LoadXmlFile keeps in
// the tree, add nothing.
std::string TextContent(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    } else if (child.type() == pugi::node_element) {
      text += TextContent(child);
    }
  }
  return text;
}

}  // namespace par2ztt
