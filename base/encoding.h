// Parameter-file texts are Windows-1252 bytes, or UTF-8 when the file began
// with a byte-order mark. Everything written as XML is UTF-8; this is the one
// place that converts.
#pragma once

#include <string>
#include <string_view>

namespace base {

// `text` as UTF-8. With `is_utf8` the text is checked and every invalid byte
// becomes U+FFFD; otherwise each byte is read as Windows-1252 (the five
// unassigned bytes map to the control characters of the same number).
std::string ToUtf8(std::string_view text, bool is_utf8 = false);

// `text` read as ISO-8859-1: every byte is the character of its number.
std::string Latin1ToUtf8(std::string_view text);

// UTF-16 bytes (without byte-order mark) as UTF-8. False, with `*bad_offset`
// the byte offset of the first unit that cannot be decoded (an unpaired
// surrogate, or an odd byte at the end), when the bytes are no UTF-16.
bool Utf16ToUtf8(std::string_view bytes, bool big_endian, std::string* out, size_t* bad_offset);

// Offset of the first byte of `text` that is not part of a valid UTF-8
// character; npos when the whole text is valid UTF-8.
size_t FindInvalidUtf8(std::string_view text);

// Whether `text` may stand as it is in an XML 1.0 file: valid UTF-8 without
// the characters XML forbids (the control characters other than tab, line
// feed and carriage return, and U+FFFE, U+FFFF).
bool IsXmlSafeText(std::string_view text);
// `text` with every invalid byte and every forbidden character replaced by
// U+FFFD, so that a name from the file system (any bytes) can be written.
std::string XmlSafeText(std::string_view text);

// Length of the longest prefix of `text` not longer than `max_bytes` that does
// not end inside a UTF-8 character.
size_t Utf8CutLength(std::string_view text, size_t max_bytes);

}  // namespace base
