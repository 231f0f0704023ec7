// Reading an XML file in the encoding it declares. Windows tools write XML
// files as ISO-8859-1 or windows-1252 with a declaration that says so, or as
// UTF-16 with a byte-order mark; everything inside this system works on
// UTF-8. Every XML file we read passes here before it is parsed.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace base {

enum class XmlEncoding { kUtf8, kUtf16Le, kUtf16Be, kLatin1, kWindows1252 };

struct DecodedXml : Result {
  XmlEncoding encoding = XmlEncoding::kUtf8;
  // False when the bytes were UTF-8 already: the caller parses them as they
  // are (a UTF-8 byte-order mark may lead them) and `text` stays empty.
  bool converted = false;
  // The document as UTF-8 when `converted`. Its declaration then names
  // UTF-8, and lines are where they were in the file, so positions in
  // messages about `text` hold for the file too.
  std::string text;
  // Where the XML declaration ends (the byte after "?>") in the UTF-8 text,
  // without a byte-order mark; 0 when there is none.
  size_t declaration_end = 0;
};

// Decodes the content of an XML file as its byte-order mark or, without one,
// its declaration says: UTF-8 (also when nothing is declared, and for
// US-ASCII), UTF-16 LE or BE (with byte-order mark), ISO-8859-1 and
// windows-1252. In a file read as UTF-8, bytes that are not UTF-8 become
// U+FFFD. Any other encoding, UTF-16 that is not valid, or a declaration of
// UTF-16 without a byte-order mark fail with "file:line: why", `file`
// naming the file.
DecodedXml DecodeXml(std::string_view bytes, const std::string& file);

}  // namespace base
