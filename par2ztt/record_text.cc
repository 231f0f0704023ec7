#include "par2ztt/record_text.h"

#include <algorithm>

using pardb::ParDatabase;

namespace par2ztt {

std::string Utf8Text(const ParDatabase& db, std::string_view text) {
  std::string utf8 = db.ToUtf8(text);
  std::erase_if(utf8, [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
  });
  return utf8;
}

}  // namespace par2ztt
