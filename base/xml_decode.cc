#include "base/xml_decode.h"

#include "base/encoding.h"
#include "base/ignore_case.h"

namespace base {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The declaration at the start of `text` (after any byte-order mark): where
// it ends and where the value of its encoding stands (empty when it names
// none). Only ASCII matters here, so this works on any of the single-byte
// encodings before they are decoded.
struct Declaration {
  size_t end = 0;
  size_t value_start = 0;
  size_t value_length = 0;
};

Declaration FindDeclaration(std::string_view text) {
  Declaration found;
  if (!text.starts_with("<?xml") || text.size() < 6 || !IsSpace(text[5])) return found;
  const size_t close = text.find("?>");
  if (close == std::string_view::npos) return found;
  found.end = close + 2;
  const std::string_view inside = text.substr(0, close);
  for (size_t at = inside.find("encoding"); at != std::string_view::npos;
       at = inside.find("encoding", at + 1)) {
    if (!IsSpace(inside[at - 1])) continue;
    size_t i = at + 8;
    while (i < inside.size() && IsSpace(inside[i])) ++i;
    if (i == inside.size() || inside[i] != '=') continue;
    ++i;
    while (i < inside.size() && IsSpace(inside[i])) ++i;
    if (i == inside.size() || (inside[i] != '"' && inside[i] != '\'')) continue;
    const size_t end = inside.find(inside[i], i + 1);
    if (end == std::string_view::npos) continue;
    found.value_start = i + 1;
    found.value_length = end - i - 1;
    break;
  }
  return found;
}

// The encodings known by their usual names; false for any other name.
bool EncodingNamed(std::string_view name, XmlEncoding* encoding) {
  static const std::pair<const char*, XmlEncoding> kNames[] = {
      {"utf-8", XmlEncoding::kUtf8},
      {"utf8", XmlEncoding::kUtf8},
      {"us-ascii", XmlEncoding::kUtf8},
      {"ascii", XmlEncoding::kUtf8},
      {"iso-8859-1", XmlEncoding::kLatin1},
      {"iso8859-1", XmlEncoding::kLatin1},
      {"iso_8859-1", XmlEncoding::kLatin1},
      {"latin1", XmlEncoding::kLatin1},
      {"latin-1", XmlEncoding::kLatin1},
      {"l1", XmlEncoding::kLatin1},
      {"windows-1252", XmlEncoding::kWindows1252},
      {"cp1252", XmlEncoding::kWindows1252},
      {"x-cp1252", XmlEncoding::kWindows1252},
  };
  for (const auto& [known, which] : kNames) {
    if (EqualsIgnoreCase(name, known)) {
      *encoding = which;
      return true;
    }
  }
  return false;
}

// Makes the declaration of converted text name UTF-8, leaving the lines as
// they are.
void DeclareUtf8(DecodedXml& decoded) {
  const Declaration declaration = FindDeclaration(decoded.text);
  decoded.declaration_end = declaration.end;
  if (declaration.value_length == 0) return;
  decoded.text.replace(declaration.value_start, declaration.value_length, "UTF-8");
  decoded.declaration_end = FindDeclaration(decoded.text).end;
}

DecodedXml Failed(const std::string& file, std::string_view text, size_t offset, std::string why) {
  DecodedXml decoded;
  Where where = PlaceOf(file, text, static_cast<std::ptrdiff_t>(offset));
  where.column = 0;  // a column would count bytes of an encoding not yet decoded
  decoded.Fail(std::move(where), std::move(why));
  return decoded;
}

// `skip` is the length of the byte-order mark (0 for a file that starts
// with "<?" in UTF-16 without one).
DecodedXml DecodeUtf16(std::string_view bytes, size_t skip, bool big_endian,
                       const std::string& file) {
  DecodedXml decoded;
  decoded.encoding = big_endian ? XmlEncoding::kUtf16Be : XmlEncoding::kUtf16Le;
  size_t bad = 0;
  if (!Utf16ToUtf8(bytes.substr(skip), big_endian, &decoded.text, &bad)) {
    // Lines counted in what could be decoded before the fault.
    std::string before = std::move(decoded.text);
    return Failed(file, before, before.size(),
                  "invalid UTF-16 at byte " + std::to_string(bad + skip));
  }
  decoded.converted = true;
  DeclareUtf8(decoded);
  decoded.ok = true;
  return decoded;
}

}  // namespace

DecodedXml DecodeXml(std::string_view bytes, const std::string& file) {
  auto starts = [&](std::string_view prefix) { return bytes.starts_with(prefix); };
  using namespace std::string_view_literals;
  if (starts("\xFF\xFE\0\0"sv) || starts("\0\0\xFE\xFF"sv)) {
    return Failed(file, {}, 0, "encoding UTF-32 is not supported");
  }
  if (starts("\xFF\xFE")) return DecodeUtf16(bytes, 2, false, file);
  if (starts("\xFE\xFF")) return DecodeUtf16(bytes, 2, true, file);
  if (starts("<\0?\0"sv)) return DecodeUtf16(bytes, 0, false, file);
  if (starts("\0<\0?"sv)) return DecodeUtf16(bytes, 0, true, file);

  const std::string_view body = starts(kUtf8Bom) ? bytes.substr(kUtf8Bom.size()) : bytes;
  const Declaration declaration = FindDeclaration(body);
  const std::string_view name = body.substr(declaration.value_start, declaration.value_length);
  DecodedXml decoded;
  decoded.declaration_end = declaration.end;
  if (!name.empty() && !EncodingNamed(name, &decoded.encoding)) {
    const bool utf16 = ToLowerAscii(name).starts_with("utf-16");
    return Failed(
        file, body, 0,
        utf16 ? "declares encoding \"" + std::string(name) + "\" but has no UTF-16 byte-order mark"
              : "encoding \"" + std::string(name) +
                    "\" is not supported (UTF-8, UTF-16, ISO-8859-1 and "
                    "windows-1252 are)");
  }
  if (starts(kUtf8Bom) && decoded.encoding != XmlEncoding::kUtf8) {
    return Failed(file, body, 0,
                  "declares encoding \"" + std::string(name) + "\" but starts as UTF-8");
  }
  switch (decoded.encoding) {
    case XmlEncoding::kUtf8:
      if (FindInvalidUtf8(body) == std::string_view::npos) {
        decoded.ok = true;
        return decoded;
      }
      // Read as the UTF-8 parameter files are: what is not UTF-8 becomes
      // U+FFFD. Templates that loaded before keep loading, and no raw byte
      // reaches a file we write.
      decoded.text = ToUtf8(body, /*is_utf8=*/true);
      break;
    case XmlEncoding::kLatin1:
      decoded.text = Latin1ToUtf8(body);
      break;
    default:
      decoded.text = ToUtf8(body);  // windows-1252
      break;
  }
  decoded.converted = true;
  DeclareUtf8(decoded);
  decoded.ok = true;
  return decoded;
}

}  // namespace base
