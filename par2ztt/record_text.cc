/*
 * Converts record texts to UTF-8 for pugixml and drops control characters, with a direct path for
 * text that needs neither.
 */
#include "par2ztt/record_text.h"

#include <algorithm>

#include "par2ztt/xml_write.h"

using pardb::ParDatabase;

namespace par2ztt {

std::string Utf8Text(const ParDatabase& db, std::string_view text) {
  std::string utf8 = db.ToUtf8(text);
  std::erase_if(utf8, [](char c) {
    // Without the cast, a signed char would make the bytes of multi-byte UTF-8 characters
    // negative, and they would be erased as control characters.
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
  });
  return utf8;
}

void AddTextAttribute(const ParDatabase& db, pugi::xml_node element, const char* name,
                      std::string_view text) {
  const bool plain_ascii = std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r';
  });
  if (plain_ascii) {
    AddAttribute(element, name, text);
  } else {
    AddAttribute(element, name, Utf8Text(db, text));
  }
}

}  // namespace par2ztt
