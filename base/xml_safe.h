// Keeping what we write well-formed. Names from the file system may hold any
// bytes, and a parameter file's name may hold control characters; written
// raw into a UTF-8 file they make it one that no XML parser accepts.
#pragma once

#include <pugixml.hpp>

namespace base {

// Replaces every name, attribute value and text (also of comments and
// processing instructions) below `top` that an XML 1.0 file cannot hold as it
// is by XmlSafeText() of it (encoding.h): invalid bytes and forbidden
// characters become U+FFFD. Every XML file we write passes here just before
// it is written; texts that are fine, nearly all of them, are only read.
void MakeXmlSafe(pugi::xml_node top);

}  // namespace base
