// Children of one element that are built only while their document is
// written, one at a time, so that a list of many thousand elements never
// stands whole in memory. The bytes written are those the document would
// give if the children had been built into the element beforehand, ahead of
// the children it holds.
#pragma once

#include <cstddef>
#include <functional>
#include <pugixml.hpp>

namespace outside {

struct StreamedChildren {
  // An element of the document; an empty node streams nothing.
  pugi::xml_node parent;
  size_t count = 0;
  // Appends child `i` (0 to count - 1) under `scratch`: any number of nodes,
  // none to leave the entry out. False when it cannot (out of memory); the
  // document is then not written.
  std::function<bool(size_t i, pugi::xml_node scratch)> build;
  // How many levels a built child nests at most (1: an element without
  // children), for the indentation limit of the writer.
  int depth = 1;
};

// Writes `doc` as doc.save(writer, indent, format_indent |
// format_no_declaration, encoding_utf8) would if the children of `streamed`
// stood first in streamed.parent. False when a child could not be built.
bool SaveWithStreamedChildren(const pugi::xml_document& doc, const StreamedChildren& streamed,
                              const char* indent, pugi::xml_writer& writer);

}  // namespace outside
