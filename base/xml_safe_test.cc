#include "base/xml_safe.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "outside/ko_xml.h"
#include "testing/scratch_dir.h"
#include "testing/well_formed.h"

namespace base {

namespace {

using outside::CKoXml;
using outside::CKoXmlNode;
using outside::kKoXmlOk;
using testkit::ScratchDir;

TEST(XmlSafeText, ReplacesWhatXmlCannotHold) {
  const std::string kReplacement = "\uFFFD";
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain", "plain"},
      {"Größe € \U0001F600", "Größe € \U0001F600"},
      {"tab\tline\ncr\r", "tab\tline\ncr\r"},  // the three control characters XML allows
      {"\x7F\xC2\x85", "\x7F\xC2\x85"},        // DEL and C1 controls are allowed too
      {"t\xFF.ztt", "t" + kReplacement + ".ztt"},
      {"a\x01"
       "b\x1F",
       "a" + kReplacement + "b" + kReplacement},
      {std::string("nul\0", 4), "nul" + kReplacement},
      {"\xEF\xBF\xBE\xEF\xBF\xBF", kReplacement + kReplacement},     // U+FFFE, U+FFFF
      {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // a surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsXmlSafeText(c.text), c.text == c.expected) << c.text;
    EXPECT_EQ(XmlSafeText(c.text), c.expected) << c.text;
  }
}

// Names from the file system and parameter file names with control
// characters end up in attributes, texts and the leading comment; the file
// stays one every XML reader accepts.
TEST(XmlSafeText, StoredDocumentStaysWellFormed) {
  CKoXml document("version='1.0' encoding='UTF-8'");
  CKoXmlNode root;
  ASSERT_EQ(document.CreateNode("devicetemplate", &root, true), kKoXmlOk);
  ASSERT_EQ(document.InsertCommentBeforeRoot(" #DEFINE _PREFIX_ par\x01\xFF "), kKoXmlOk);
  ASSERT_EQ(root.SetNodeAttribute("caption",
                                  "par\x01"
                                  "file"),
            kKoXmlOk);
  ASSERT_EQ(root.SetNodeAttribute("template", "t\xFF.ztt"), kKoXmlOk);
  ASSERT_EQ(root.SetNodeValue("Gr\xF6\xDF"
                              "e\x02"),
            kKoXmlOk);
  ScratchDir dir;
  ASSERT_EQ(document.Store(dir / "a.ztt"), kKoXmlOk) << document.LastError();
  EXPECT_EQ(testkit::XmlProblems(dir / "a.ztt"), "");

  CKoXml loaded;
  ASSERT_EQ(loaded.Load(dir / "a.ztt"), kKoXmlOk) << loaded.LastError();
  EXPECT_EQ(loaded.GetRootNode().NodeAttribute("caption"),
            "par\uFFFD"
            "file");
  EXPECT_EQ(loaded.GetRootNode().NodeAttribute("template"), "t\uFFFD.ztt");
  EXPECT_EQ(loaded.GetRootNode().NodeValue(), "Gr\uFFFD\uFFFDe\uFFFD");
  EXPECT_NE(loaded.ToString().find("<!-- #DEFINE _PREFIX_ par\uFFFD\uFFFD -->"), std::string::npos);
}

}  // namespace

}  // namespace base
