/*
 * Decodes small documents given as byte strings and checks the text, the fields of DecodedXml or
 * the exact error message. The table of readable encodings and the last test go through CKoXml, as
 * a reader of files would. The two tests between them call DecodeXml directly, because they look
 * at the converted text and the end of its declaration.
 */
#include "base/xml_decode.h"

#include <gtest/gtest.h>

#include <string>

#include "outside/ko_xml.h"
#include "testing/files.h"
#include "testing/scratch_dir.h"

namespace base {

namespace {

using outside::CKoXml;
using outside::kKoXmlOk;
using outside::kKoXmlNotLoaded;
using testkit::ScratchDir;
using testkit::Utf16Bytes;

// The same document in each encoding we read gives the same texts, through
// the XML layer every reader of lookup, configuration and auxiliary files
// uses. "Größe" has characters of ISO-8859-1, € and „ are windows-1252 only.
TEST(DecodeXml, EveryEncodingGivesTheSameText) {
  // The literal is split because a hex escape takes every hex digit that follows: in one piece,
  // \xDF and the letter e would be read as a single escape.
  const std::string latin1 =
      "Gr\xF6\xDF"
      "e";
  const std::string utf8 = "Größe";
  const std::string utf8_wide = "Größe € „x“";
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"UTF-8 undeclared", "<a t=\"" + utf8_wide + "\"/>\n", utf8_wide},
      {"UTF-8 with mark", "\xEF\xBB\xBF<?xml version='1.0'?><a t=\"" + utf8_wide + "\"/>",
       utf8_wide},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a t=\"" + utf8_wide + "\"/>",
       utf8_wide},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a t=\"" + latin1 + "\"/>",
       utf8},
      {"latin1", "<?xml version='1.0' encoding='latin1' standalone='yes'?><a t='" + latin1 + "'/>",
       utf8},
      {"windows-1252",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a t=\"" + latin1 +
           " \x80 \x84x\x93\"/>",
       utf8_wide},
      {"UTF-16 LE",
       Utf16Bytes(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a t=\"Größe € „x“\"/>", false),
       utf8_wide},
      {"UTF-16 BE", Utf16Bytes(u"<a t=\"Größe € „x“\"/>", true), utf8_wide},
      // Bytes that are not UTF-8 in a file read as UTF-8 are no reason to
      // refuse it (it loaded before), but they must not pass on raw.
      {"undeclared latin-1", "<a t=\"" + latin1 + "\"/>", "Gr\uFFFD\uFFFDe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKoXml document;
    ASSERT_EQ(document.LoadString(c.bytes, "f.xml"), kKoXmlOk) << document.LastError();
    EXPECT_EQ(document.GetRootNode().NodeAttribute("t"), c.expected);
  }
}

TEST(DecodeXml, ConvertedTextDeclaresUtf8AndKeepsItsLines) {
  const DecodedXml decoded =
      DecodeXml("<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<a>\n\xE4</a>\n", "f.xml");
  ASSERT_TRUE(decoded.ok) << decoded.Message();
  EXPECT_TRUE(decoded.converted);
  EXPECT_EQ(decoded.encoding, XmlEncoding::kLatin1);
  // Only the name between the quotes is replaced, so the single quotes and the line breaks
  // survive, while the one byte E4 becomes the two bytes C3 A4.
  EXPECT_EQ(decoded.text, "<?xml version=\"1.0\" encoding='UTF-8'?>\n<a>\n\xC3\xA4</a>\n");
  // The newline directly follows the declaration, so its index is the expected end: 38, against 43
  // in the input, since UTF-8 is five characters shorter than ISO-8859-1.
  EXPECT_EQ(decoded.declaration_end, decoded.text.find('\n'));

  const DecodedXml plain = DecodeXml("<?xml version=\"1.0\"?>\n<a/>", "f.xml");
  EXPECT_TRUE(plain.ok);
  EXPECT_FALSE(plain.converted);  // UTF-8 already: parsed as it is, no copy
  // The declaration is 21 bytes long; its end is set even when nothing is converted and text stays
  // empty.
  EXPECT_EQ(plain.declaration_end, 21u);
}

TEST(DecodeXml, EncodingsWeCannotReadAreRefusedWithTheFileName) {
  using namespace std::string_literals;
  // Rows holding zero bytes need the s suffix, as a plain literal would end at the first zero.
  // Both invalid UTF-16 rows fail at byte 10, after a two-byte mark and four two-byte units: one
  // has a high surrogate followed by x, the other a single leftover byte.
  struct Case {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<a/>",
       "f.xml:1: encoding \"Shift_JIS\" is not supported (UTF-8, UTF-16, ISO-8859-1 and "
       "windows-1252 are)"},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a/>",
       "f.xml:1: declares encoding \"UTF-16\" but has no UTF-16 byte-order mark"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>",
       "f.xml:1: declares encoding \"windows-1252\" but starts as UTF-8"},
      {"\xFF\xFE\0\0<\0\0\0"s, "f.xml:1: encoding UTF-32 is not supported"},
      // A lone surrogate on the second line.
      {Utf16Bytes(u"<a>\n", false) + "\x00\xD8x\x00"s, "f.xml:2: invalid UTF-16 at byte 10"},
      {Utf16Bytes(u"<a/>", true) + "\x00"s, "f.xml:1: invalid UTF-16 at byte 10"},
  };
  for (const Case& c : cases) {
    const DecodedXml decoded = DecodeXml(c.bytes, "f.xml");
    EXPECT_FALSE(decoded.ok) << c.error;
    EXPECT_EQ(decoded.Message(), c.error);
  }
}

TEST(DecodeXml, LoadingAFileInAnUnknownEncodingNamesTheFile) {
  ScratchDir dir;
  dir.Write("lookup.xml", "<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?>\n<a/>\n");
  CKoXml document;
  // The file's bytes are ASCII whatever it declares, so the declaration can be read and its
  // encoding refused by name.
  EXPECT_EQ(document.Load(dir / "lookup.xml"), kKoXmlNotLoaded);
  EXPECT_EQ(document.LastError(),
            (dir / "lookup.xml").string() +
                ":1: encoding \"EBCDIC-US\" is not supported (UTF-8, UTF-16, ISO-8859-1 and "
                "windows-1252 are)");
}

}  // namespace

}  // namespace base
