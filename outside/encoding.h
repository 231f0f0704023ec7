// Parameter-file texts are Windows-1252 bytes, or UTF-8 when the file began
// with a byte-order mark. Everything written as XML is UTF-8; this is the one
// place that converts.
#pragma once

#include <string>
#include <string_view>

namespace outside {

// `text` as UTF-8. With `isUtf8` the text is checked and every invalid byte
// becomes U+FFFD; otherwise each byte is read as Windows-1252 (the five
// unassigned bytes map to the control characters of the same number).
std::string ToUtf8(std::string_view text, bool isUtf8 = false);

// Length of the longest prefix of `text` not longer than `maxBytes` that does
// not end inside a UTF-8 character.
size_t Utf8CutLength(std::string_view text, size_t maxBytes);

}  // namespace outside
