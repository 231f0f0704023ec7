/*
 * Checks the XML document and cursor classes from outside, by comparing exact output bytes, result
 * codes and error texts. Most tests build or parse a document in memory, work on it through
 * cursors and compare ToString() with a literal; where files matter, the document goes through
 * Store() or Load() in a scratch folder whose listing is checked too. Tests of the fixture share
 * one sample template that is parsed anew for each of them, so they may change it freely. The
 * later tests set a document with streamed children beside one with the same children built in
 * memory, which serves as the reference. Cursors point into their document, so the document has to
 * outlive them in each test.
 */
#include "outside/ko_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/files.h"
#include "testing/run_in_child.h"
#include "testing/scratch_dir.h"
#include "testing/system.h"

namespace outside {

namespace fs = std::filesystem;
using testkit::ExpandDir;
using testkit::Names;
using testkit::ReadFile;
using testkit::RunInChild;
using testkit::ScratchDir;

namespace {

// The single quotes here come out as double quotes in the written declaration. Tests that are not
// about the declaration often pass an empty text instead, which keeps that line out of their
// expected output.
constexpr const char* kWritten = "version='1.0' encoding='UTF-8'";

// A small template: elements, a comment between them, attributes and text.
constexpr const char* kTemplate = R"(<?xml version="1.0"?>
<devicetemplate>
  <deviceinfo name="Drive A" version="1.2" deviceid="CustomApp_A_1p2">
    <description>Drive <b>A</b> text</description>
  </deviceinfo>
  <!-- between -->
  <deviceconfig>
    <parameters>
      <par ipa="1" name="speed"/>
      <par ipa="2" name="torque"/>
    </parameters>
    <recipes count="1"><recipe id="r1">first</recipe></recipes>
  </deviceconfig>
  <networkconfig/>
</devicetemplate>
)";

class Loaded : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on a parsed
  // document.
  void SetUp() override { ASSERT_EQ(doc.LoadString(kTemplate, "template.ztt"), kKoXmlOk); }
  // Starts from the document element, so a relative path is resolved from there. A failed lookup
  // is recorded but does not end the test: the returned cursor then still stands on the document
  // element, and later checks in the same test may fail as a consequence.
  CKoXmlNode At(const std::string& xpath) {
    CKoXmlNode node = doc.GetRootNode();
    EXPECT_EQ(node.GoToXPath(xpath), kKoXmlOk) << node.LastError();
    return node;
  }
  CKoXml doc;
};

TEST(CKoXml, BuildsATemplateWithStableBytes) {
  CKoXml doc(kWritten);
  CKoXmlNode root, info, config, text;
  ASSERT_EQ(doc.CreateNode("devicetemplate", &root, true), kKoXmlOk);
  // The element is already the document element, because it was created with as_root set. Placing
  // it again has to succeed and leave the cursor usable, as all following children are added
  // through it.
  ASSERT_EQ(doc.SetRootNode(root), kKoXmlOk);
  ASSERT_EQ(root.CreateChildNode("deviceinfo", &info), kKoXmlOk);
  // Set before version and overwritten after it. The expected text has caption in front of
  // version, which shows that a replaced attribute keeps its first position, and nothing of this
  // first value may remain.
  EXPECT_EQ(info.SetNodeAttribute("caption", "Drive \"A\" & <B>"), kKoXmlOk);
  EXPECT_EQ(info.SetNodeAttribute("version", "4.12"), kKoXmlOk);
  EXPECT_EQ(info.SetNodeAttribute("caption", "Drive A"), kKoXmlOk);  // replaced in place
  // Inserted when the document element already has a child, yet expected in front of it: the
  // position depends on the document element, not on the time of the call.
  ASSERT_EQ(doc.InsertCommentBeforeRoot(" #DEFINE _PREFIX_ CustomApp_A_4p12 "), kKoXmlOk);
  ASSERT_EQ(info.CreateChildNode("description", &text), kKoXmlOk);
  // The literal is split after \xB0 because a hex escape takes in all hex digits that follow.
  // Written in one piece, the C of the text would be read as part of the escape.
  EXPECT_EQ(text.SetNodeValue("Temperatur \xC2\xB0"
                              "C < 5 & more"),
            kKoXmlOk);
  ASSERT_EQ(root.CreateChildNode("deviceconfig", &config), kKoXmlOk);
  ASSERT_EQ(root.CreateChildNode("networkconfig", nullptr), kKoXmlOk);

  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- #DEFINE _PREFIX_ CustomApp_A_4p12 -->\n"
      "<devicetemplate>\n"
      "  <deviceinfo caption=\"Drive A\" version=\"4.12\">\n"
      "    <description>Temperatur \xC2\xB0"
      "C &lt; 5 &amp; more</description>\n"
      "  </deviceinfo>\n"
      "  <deviceconfig />\n"
      "  <networkconfig />\n"
      "</devicetemplate>\n";
  EXPECT_EQ(doc.ToString(), expected);

  ScratchDir dir;
  ASSERT_EQ(doc.Store(dir / "a.ztt"), kKoXmlOk) << doc.LastError();
  EXPECT_EQ(ReadFile(dir / "a.ztt"), expected);
  // The listing shows that storing leaves nothing beside the target, such as a temporary file.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.ztt"});
}

// The cases cover the normalising of the text: either quote style is read and double quotes are
// written, blanks around names and equals signs vanish, and no encoding is added when none was
// given. A claimed encoding is replaced, since the bytes would otherwise contradict it.
TEST(CKoXml, DeclarationTextGivesTheWrittenDeclaration) {
  const std::pair<const char*, const char*> cases[] = {
      {"version='1.0' encoding='UTF-8'", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r />\n"},
      {"version='1.0'", "<?xml version=\"1.0\"?>\n<r />\n"},
      {" version = \"1.0\"  standalone='yes' ",
       "<?xml version=\"1.0\" standalone=\"yes\"?>\n<r />\n"},
      // The bytes are UTF-8 whatever the text claims.
      {"version='1.0' encoding='ISO-8859-1'",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r />\n"},
      {"", "<r />\n"},
  };
  for (const auto& [declaration, expected] : cases) {
    SCOPED_TRACE(declaration);
    CKoXml doc(declaration);
    ASSERT_EQ(doc.CreateNode("r", nullptr, true), kKoXmlOk);
    EXPECT_EQ(doc.ToString(), expected);
  }
}

TEST(CKoXml, InvalidDeclarationLeavesTheDocumentNotReady) {
  // In order: a value without quotes, a quote that is not closed, a value without a name, and a
  // value with matching single quotes whose content holds a double quote and the closing mark of a
  // declaration. The last has the form of a pair and has to be refused for its content.
  for (const char* declaration : {"version=1.0", "version='1.0", "='1.0'", "version='1.0\"?><x'"}) {
    SCOPED_TRACE(declaration);
    CKoXml doc(declaration);
    // A constructor cannot return a code, so the reason has to be readable before any other call
    // is made.
    EXPECT_EQ(doc.LastError(), std::string("invalid XML declaration \"") + declaration + "\"");
    EXPECT_EQ(doc.CreateNode("r", nullptr, true), kKoXmlNotReady);
    EXPECT_EQ(doc.LoadString("<r/>"), kKoXmlNotReady);
    EXPECT_EQ(doc.InsertCommentBeforeRoot("c"), kKoXmlNotReady);
    ScratchDir dir;
    EXPECT_EQ(doc.Store(dir / "x.xml"), kKoXmlNotReady);
    // A document that is not ready is refused before the target is touched, so no empty file
    // appears.
    EXPECT_TRUE(Names(dir.path()).empty());
  }
}

TEST(CKoXml, EmptyDocumentStoresItsDeclarationOnly) {
  CKoXml doc(kWritten);
  EXPECT_FALSE(doc.GetRootNode());
  EXPECT_EQ(doc.ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

TEST(CKoXml, CommentGoesBeforeTheDocumentElement) {
  CKoXml doc("");
  // Without a document element yet the comment waits at the end.
  ASSERT_EQ(doc.InsertCommentBeforeRoot("first"), kKoXmlOk);
  ASSERT_EQ(doc.CreateNode("r", nullptr, true), kKoXmlOk);
  // The second comment goes directly before the document element and so lands after the first one.
  // Of its text, the pair of hyphens in " a--b " is split by a blank, giving " a- -b ".
  ASSERT_EQ(doc.InsertCommentBeforeRoot(" a--b "), kKoXmlOk);
  EXPECT_EQ(doc.ToString(), "<!--first-->\n<!-- a- -b -->\n<r />\n");
  // The written file must stay well-formed and readable.
  CKoXml again("");
  EXPECT_EQ(again.LoadString(doc.ToString()), kKoXmlOk) << again.LastError();
}

TEST(CKoXml, SetRootNodeReplacesTheDocumentElement) {
  CKoXml doc("");
  CKoXmlNode first, second, child;
  ASSERT_EQ(doc.CreateNode("first", &first, true), kKoXmlOk);
  ASSERT_EQ(doc.CreateNode("second", &second, true), kKoXmlOk);  // detached: a root exists
  EXPECT_EQ(doc.GetRootNode().NodeName(), "first");
  // Children can be added while the element is still detached; they have to move along when it is
  // placed.
  ASSERT_EQ(second.CreateChildNode("child", &child), kKoXmlOk);
  ASSERT_EQ(doc.SetRootNode(second), kKoXmlOk);
  // Compares the DOM handles, not the names. Placing may give the element a new node, and if the
  // cursor stayed on the old one, the attribute set next would be missing from the output.
  EXPECT_EQ(second.Node(), doc.GetRootNode().Node());  // cursor moved onto the placed node
  ASSERT_EQ(second.SetNodeAttribute("placed", "yes"), kKoXmlOk);
  EXPECT_EQ(doc.ToString(), "<second placed=\"yes\">\n  <child />\n</second>\n");

  // An element inside the document element may become the document element.
  CKoXmlNode inner = doc.GetRootNode();
  ASSERT_EQ(inner.MoveIn(), kKoXmlOk);
  // The new document element lies inside the one it replaces. Removing the old element first would
  // destroy the node to be placed, so its content has to be secured before that. The attribute and
  // the outer element are gone afterwards.
  ASSERT_EQ(doc.SetRootNode(inner), kKoXmlOk);
  EXPECT_EQ(doc.ToString(), "<child />\n");

  CKoXmlNode empty;
  EXPECT_EQ(doc.SetRootNode(empty), kKoXmlNotReady);
}

TEST(CKoXml, NamesMustBeXmlNames) {
  CKoXml doc("");
  CKoXmlNode root;
  ASSERT_EQ(doc.CreateNode("r", &root, true), kKoXmlOk);
  // Covers an empty name, a blank, a leading digit, markup, a leading hyphen and a quote. Document
  // and cursor keep separate error texts, so the message is read from the object whose call
  // failed.
  for (const char* bad : {"", "a b", "1a", "a<b", "-a", "a\"b"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(doc.CreateNode(bad, nullptr, false), kKoXmlNotReady);
    EXPECT_EQ(doc.LastError(), std::string("invalid element name \"") + bad + "\"");
    EXPECT_EQ(root.CreateChildNode(bad, nullptr), kKoXmlNotReady);
    EXPECT_EQ(root.LastError(), std::string("invalid element name \"") + bad + "\"");
    EXPECT_EQ(root.SetNodeAttribute(bad, "v"), kKoXmlNotReady);
    EXPECT_EQ(root.LastError(), std::string("invalid attribute name \"") + bad + "\"");
  }
  // A hyphen, dot or digit is allowed after the first character, a colon is allowed as in prefixed
  // names, and letters outside ASCII are accepted in their UTF-8 form.
  for (const char* good : {"a", "_a", "a-b.c_d", "ns:a", "\xC3\xA4rger", "A1"}) {
    SCOPED_TRACE(good);
    EXPECT_EQ(root.CreateChildNode(good, nullptr), kKoXmlOk);
    EXPECT_EQ(root.SetNodeAttribute(good, "v"), kKoXmlOk);
  }
}

TEST(CKoXml, ValuesSurviveStoreAndLoad) {
  // Chosen for what the writer has to escape: both quote styles, markup characters, the end mark
  // of a CDATA section, and tab and newline. An XML reader turns a raw newline or tab in an
  // attribute into a blank, so these two survive there only when written as character references.
  const char* values[] = {"it's",       "say \"hi\"",
                          "a]b",        "]]>",
                          "<&>",        "tab\there",
                          "two\nlines", "\xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC",
                          "  padded  ", ""};
  CKoXml doc(kWritten);
  CKoXmlNode root;
  ASSERT_EQ(doc.CreateNode("values", &root, true), kKoXmlOk);
  for (const char* value : values) {
    CKoXmlNode item;
    ASSERT_EQ(root.CreateChildNode("item", &item), kKoXmlOk);
    item.SetNodeAttribute("v", value);
    item.SetNodeValue(value);
  }
  ScratchDir dir;
  ASSERT_EQ(doc.Store(dir / "values.xml"), kKoXmlOk);
  CKoXml loaded;
  ASSERT_EQ(loaded.Load(dir / "values.xml"), kKoXmlOk) << loaded.LastError();
  CKoXmlNode item = loaded.GetRootNode();
  ASSERT_EQ(item.MoveIn(), kKoXmlOk);
  for (const char* value : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(item.NodeAttribute("v"), value);
    // Text that is only blanks is not kept by the reader.
    if (std::string(value).find_first_not_of(" ") != std::string::npos) {
      // Of the values above, the empty one alone skips this check. "  padded  " holds other
      // characters too, so it has to return with its outer blanks intact.
      EXPECT_EQ(item.NodeValue(), value);
    }
    // Items come back in the order of writing, so cursor and array advance together. The move
    // after the last item fails and leaves the cursor in place, which does no harm as the loop
    // ends there.
    item.MoveNext();
  }
}

TEST(CKoXml, DeepDocumentsStayManageable) {
  // Indentation would grow with the square of the depth.
  const int depth = 100000;
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<x>";
  xml += "t";
  for (int i = 0; i < depth; ++i) xml += "</x>";
  CKoXml doc("");
  ASSERT_EQ(doc.LoadString(xml), kKoXmlOk);
  CKoXmlNode node = doc.GetRootNode();
  EXPECT_EQ(node.NodeValue(), "t");
  // Matches the innermost element alone, as it is the one without an x child.
  EXPECT_EQ(node.GoToXPath("//x[not(x)]"), kKoXmlOk);
  // One element a line, without indentation: the output grows linearly.
  std::string lines;
  for (int i = 1; i < depth; ++i) lines += "<x>\n";
  lines += "<x>t</x>\n";
  for (int i = 1; i < depth; ++i) lines += "</x>\n";
  EXPECT_EQ(doc.ToString(), lines);
  CKoXml copy("");
  CKoXmlNode root;
  ASSERT_EQ(copy.CreateNode("r", &root, true), kKoXmlOk);
  EXPECT_EQ(root.AppendNode(doc.GetRootNode()), kKoXmlOk);
}

TEST(CKoXml, LoadErrorsSayWhatAndWhere) {
  ScratchDir dir;
  dir.Write("text.xml", "hello");
  dir.Write("empty.xml", "");
  dir.Write("comment.xml", "<!-- only -->\n");
  dir.Write("mismatch.xml", "<a>\n  <b>\n</a>\n");
  dir.Write("two.xml", "<a/>\n<b/>\n");
  dir.Write("cut.xml", "<a><b x=\"1");
  fs::create_directory(dir / "folder.xml");
  // Positions are line and column, both from 1. "hello" has five characters, so 1:6 is the end of
  // the input; in the mismatch case 3:3 is the name inside the closing tag, behind its two leading
  // characters. The two.xml case needs a check beyond the parser's own, as pugixml accepts several
  // top-level elements.
  std::vector<std::pair<const char*, std::string>> cases = {
      {"missing.xml", "DIR/missing.xml: cannot open: No such file or directory"},
      {"folder.xml", "DIR/folder.xml: cannot open: Is a directory"},
      {"text.xml", "DIR/text.xml:1:6: No document element found"},
      {"empty.xml", "DIR/empty.xml:1:1: No document element found"},
      {"comment.xml", "DIR/comment.xml:2:1: No document element found"},
      {"mismatch.xml", "DIR/mismatch.xml:3:3: Start-end tags mismatch"},
      {"two.xml", "DIR/two.xml:2:1: second document element \"b\""},
      {"cut.xml", "DIR/cut.xml:1:10: Error parsing element attribute"},
  };
  // The helper returns an empty text when pipes can be made, otherwise the reason why not. Opening
  // a pipe for reading normally waits for a writer, and here there is none, so Load() has to
  // refuse the file instead of hanging.
  const std::string no_fifo = testkit::FifoUnavailable();
  if (no_fifo.empty()) {
    ASSERT_EQ(testkit::MakeFifo(dir / "pipe.xml"), "");
    cases.push_back({"pipe.xml", "DIR/pipe.xml: not a regular file"});
  }
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    CKoXml doc;
    ASSERT_EQ(doc.LoadString("<previous/>"), kKoXmlOk);
    EXPECT_EQ(doc.Load(dir / name), kKoXmlNotLoaded);
    EXPECT_EQ(doc.LastError(), ExpandDir(expected, dir.path()));
    EXPECT_EQ(doc.GetRootNode().NodeName(), "previous");  // content kept
  }
  // Skipping comes last so that the other cases have already run and been checked.
  if (!no_fifo.empty()) GTEST_SKIP() << "the named pipe's case: " << no_fifo;
}

TEST(CKoXml, LoadKeepsCommentsAndWritesItsOwnDeclaration) {
  CKoXml doc(kWritten);
  // The encoding named in the input governs how it is read: the single byte E4 is an a with
  // diaeresis in ISO-8859-1 and becomes the two bytes C3 A4. The declaration itself is then
  // dropped in favour of the constructor's.
  ASSERT_EQ(doc.LoadString("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                           "<!--c--><r a=\"\xE4\"><x/></r>"),
            kKoXmlOk)
      << doc.LastError();
  EXPECT_EQ(
      doc.ToString(),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--c-->\n<r a=\"\xC3\xA4\">\n  <x />\n</r>\n");
}

TEST_F(Loaded, MovesGoOverElementsOnly) {
  struct Step {
    KoXmlRetc (CKoXmlNode::*move)();
    KoXmlRetc result;
    const char* name_after;
  };
  CKoXmlNode node = doc.GetRootNode();
  // The steps run in order on one cursor, so each starts where the previous one ended. A step that
  // fails expects the name it started from, which proves that the cursor did not move; reordering
  // or removing a step changes what the later ones mean.
  const Step steps[] = {
      {&CKoXmlNode::MoveOut, kKoXmlNoNode, "devicetemplate"},  // the document is no element
      {&CKoXmlNode::MoveIn, kKoXmlOk, "deviceinfo"},
      {&CKoXmlNode::MoveIn, kKoXmlOk, "description"},  // text before <b> is skipped
      {&CKoXmlNode::MoveIn, kKoXmlOk, "b"},
      {&CKoXmlNode::MoveIn, kKoXmlNoNode, "b"},    // only text inside
      {&CKoXmlNode::MoveNext, kKoXmlNoNode, "b"},  // text after <b> is skipped
      {&CKoXmlNode::MoveOut, kKoXmlOk, "description"},
      {&CKoXmlNode::MoveOut, kKoXmlOk, "deviceinfo"},
      {&CKoXmlNode::MoveNext, kKoXmlOk, "deviceconfig"},  // over the comment
      {&CKoXmlNode::MoveNext, kKoXmlOk, "networkconfig"},
      {&CKoXmlNode::MoveNext, kKoXmlNoNode, "networkconfig"},
      {&CKoXmlNode::MoveIn, kKoXmlNoNode, "networkconfig"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name_after);
    EXPECT_EQ((node.*step.move)(), step.result);
    EXPECT_EQ(node.NodeName(), step.name_after);
  }
  CKoXmlNode empty;
  EXPECT_EQ(empty.MoveIn(), kKoXmlNotReady);
  EXPECT_EQ(empty.MoveOut(), kKoXmlNotReady);
  EXPECT_EQ(empty.MoveNext(), kKoXmlNotReady);
  EXPECT_EQ(empty.NodeName(), "");
  EXPECT_EQ(empty.NodeValue(), "");
  EXPECT_EQ(empty.NodeAttribute("x"), "");
}

TEST_F(Loaded, GoToXPathFromAnyCursor) {
  const struct {
    const char* start;
    const char* xpath;
    KoXmlRetc result;
    const char* name;  // node name afterwards
    const char* ipa;   // its ipa attribute
    const char* error;
  } cases[] = {
      {"//par[2]", "/devicetemplate/deviceconfig/recipes", kKoXmlOk, "recipes", "", ""},
      {"//par[2]", "../par", kKoXmlOk, "par", "1", ""},
      {"//parameters", "par[@ipa='2']", kKoXmlOk, "par", "2", ""},
      {"/devicetemplate/deviceinfo", "./description", kKoXmlOk, "description", "", ""},
      {"/devicetemplate/deviceinfo", "../deviceconfig/parameters/par", kKoXmlOk, "par", "1", ""},
      {"/devicetemplate/deviceinfo", "//par[last()]", kKoXmlOk, "par", "2", ""},
      {"//par[2]", "/devicetemplate/missing", kKoXmlNoNode, "par", "2",
       "xpath \"/devicetemplate/missing\": no matching node"},
      {"//par[2]", "//par/@ipa", kKoXmlNoNode, "par", "2",
       "xpath \"//par/@ipa\": no matching node"},
      {"//par[2]", "count(//par)", kKoXmlNoNode, "par", "2",
       "xpath \"count(//par)\": does not select nodes"},
      {"//par[2]", "//par[", kKoXmlNoNode, "par", "2",
       "xpath \"//par[\", column 7: Unrecognized node test"},
      {"//par[2]", "//par[@ipa=$ipa]", kKoXmlNoNode, "par", "2",
       "xpath \"//par[@ipa=$ipa]\", column 12: Unknown variable: variable set does not contain the "
       "given name"},
      {"//par[2]", "", kKoXmlNoNode, "par", "2", "xpath \"\", column 1: Unrecognized node test"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xpath);
    CKoXmlNode node = At(c.start);
    EXPECT_EQ(node.GoToXPath(c.xpath), c.result);
    EXPECT_EQ(node.NodeName(), c.name);
    EXPECT_EQ(node.NodeAttribute("ipa"), c.ipa);
    EXPECT_EQ(node.LastError(), c.error);
  }
  CKoXmlNode empty;
  EXPECT_EQ(empty.GoToXPath("/devicetemplate"), kKoXmlNotReady);
}

TEST(CKoXmlNode, BoundVariablesAreComparedAsText) {
  // A lookup file: each Path is chosen by the parVersion beside it.
  CKoXml lookup;
  ASSERT_EQ(lookup.LoadString(R"(<lookup>
  <entry><Path>plain.ztt</Path><parVersion><description>Drive</description><release>1</release><version>2</version></parVersion></entry>
  <entry><Path>apostrophe.ztt</Path><parVersion><description>Drive's</description><release>1</release><version>2</version></parVersion></entry>
  <entry><Path>quote.ztt</Path><parVersion><description>Drive "Q"</description><release>1</release><version>2</version></parVersion></entry>
  <entry><Path>bracket.ztt</Path><parVersion><description>Drive]</description><release>1</release><version>2</version></parVersion></entry>
  <entry><Path>both.ztt</Path><parVersion><description>it's "x"]</description><release>1</release><version>2</version></parVersion></entry>
  <entry><Path>text.ztt</Path><parVersion><description>V 1.0</description></parVersion></entry>
</lookup>)"),
            kKoXmlOk);
  // All three values have to match within one parVersion, the one standing beside the Path. Name
  // and numbers from different entries therefore cannot combine to a hit.
  const char* numbered =
      "//Path[../parVersion[description=$name and release=$rel and version=$ver]]";
  // For entries that carry a description alone. "Drive" is not found this way because its entry
  // has a release and a version, even though the description matches.
  const char* text_only =
      "//Path[../parVersion[description=$name and not(release) and not(version)]]";
  const struct {
    const char* query;
    const char* name;
    const char* release;
    const char* found;  // "" for none
  } cases[] = {
      {numbered, "Drive", "1", "plain.ztt"},
      {numbered, "Drive's", "1", "apostrophe.ztt"},
      {numbered, "Drive \"Q\"", "1", "quote.ztt"},
      {numbered, "Drive]", "1", "bracket.ztt"},
      {numbered, "it's \"x\"]", "1", "both.ztt"},
      {numbered, "Drive", "01", ""},  // compared as text, not as numbers
      {numbered, "drive", "1", ""},
      // Attempts to widen the query only compare as strange names.
      {numbered, "x' or '1'='1", "1", ""},
      {numbered, "Drive'] | //Path[1", "1", ""},
      {text_only, "V 1.0", "", "text.ztt"},
      {text_only, "Drive", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKoXmlNode node = lookup.GetRootNode();
    // The same three variables are passed to both queries; the one that uses the name alone has to
    // tolerate the two it does not mention.
    const XPathVars vars = {{"name", c.name}, {"rel", c.release}, {"ver", "2"}};
    const KoXmlRetc result = node.GoToXPath(c.query, vars);
    if (*c.found) {
      EXPECT_EQ(result, kKoXmlOk) << node.LastError();
      EXPECT_EQ(node.NodeValue(), c.found);
    } else {
      EXPECT_EQ(result, kKoXmlNoNode);
      EXPECT_EQ(node.NodeName(), "lookup");
    }
  }
}

TEST_F(Loaded, SelectNodesGivesDocumentOrder) {
  std::vector<CKoXmlNode> nodes;
  CKoXmlNode root = doc.GetRootNode();
  // The union names its parts in the reverse of their order in the document, so a result in query
  // order would fail the checks below.
  ASSERT_EQ(root.SelectNodes("//par[@ipa=$b] | //par[@ipa=$a] | //deviceinfo",
                             {{"a", "1"}, {"b", "2"}}, &nodes),
            kKoXmlOk);
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0].NodeName(), "deviceinfo");
  EXPECT_EQ(nodes[1].NodeAttribute("ipa"), "1");
  EXPECT_EQ(nodes[2].NodeAttribute("ipa"), "2");
  // The vector still holds three nodes from the call before; a failed selection has to empty it
  // and not leave old hits for the caller.
  EXPECT_EQ(root.SelectNodes("//none", {}, &nodes), kKoXmlNoNode);
  EXPECT_TRUE(nodes.empty());
}

TEST_F(Loaded, AttributesByIndexAndByName) {
  CKoXmlNode info = At("/devicetemplate/deviceinfo");
  const struct {
    int index;
    const char* name;
    const char* value;
  } cases[] = {
      {0, "name", "Drive A"},
      {1, "version", "1.2"},
      {2, "deviceid", "CustomApp_A_1p2"},
      {3, "", ""},
      {-1, "", ""},
      {1000, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // Filled beforehand to show that an index out of range clears the name instead of leaving it
    // as it was. Index 3 is the first one behind the three attributes.
    std::string name = "stale";
    EXPECT_EQ(info.NodeAttribute(c.index, &name), c.value);
    EXPECT_EQ(name, c.name);
  }
  EXPECT_EQ(info.NodeAttribute("version"), "1.2");
  EXPECT_EQ(info.NodeAttribute("missing"), "");
  EXPECT_EQ(info.NodeAttribute(0, nullptr), "Drive A");
}

TEST_F(Loaded, NodeValueIsTheTextOfTheWholeSubtree) {
  // Joined from three text nodes, "Drive ", "A" inside the b element, and " text".
  EXPECT_EQ(At("//description").NodeValue(), "Drive A text");
  EXPECT_EQ(At("//recipes").NodeValue(), "first");
  EXPECT_EQ(At("//networkconfig").NodeValue(), "");

  CKoXmlNode description = At("//description");
  ASSERT_EQ(description.SetNodeValue("replaced"), kKoXmlOk);  // <b> goes as well
  EXPECT_EQ(description.NodeValue(), "replaced");
  EXPECT_EQ(description.MoveIn(), kKoXmlNoNode);
  ASSERT_EQ(description.SetNodeValue(""), kKoXmlOk);
  // A second cursor made from the same DOM node sees the change, as the text lives in the document
  // and not in the cursor.
  EXPECT_EQ(CKoXmlNode(description.Node()).NodeValue(), "");
}

TEST_F(Loaded, AppendNodeCopiesAcrossDocuments) {
  CKoXml config(kWritten);
  CKoXmlNode root, recipes = At("/devicetemplate/deviceconfig/recipes");
  ASSERT_EQ(config.CreateNode("configuration", &root, true), kKoXmlOk);
  ASSERT_EQ(root.CreateChildNode("variables", nullptr), kKoXmlOk);
  ASSERT_EQ(root.AppendNode(recipes), kKoXmlOk);
  ASSERT_EQ(root.CreateChildNode("targets", nullptr), kKoXmlOk);

  // The copy is independent of the template it came from.
  recipes.SetNodeAttribute("count", "changed");
  EXPECT_EQ(config.ToString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<configuration>\n"
            "  <variables />\n"
            "  <recipes count=\"1\">\n"
            "    <recipe id=\"r1\">first</recipe>\n"
            "  </recipes>\n"
            "  <targets />\n"
            "</configuration>\n");
  EXPECT_EQ(At("//recipes").NodeAttribute("count"), "changed");
}

TEST_F(Loaded, AppendNodeIntoItsOwnSubtreeCopiesTheOldSubtree) {
  CKoXmlNode recipes = At("//recipes");
  CKoXmlNode recipe = At("//recipe");
  // The target lies inside the subtree being copied. A copy that walked into the nodes it was just
  // adding would never end, so the subtree has to be taken as it was before the call. That gives
  // two recipe elements: the old one and the one in the copy.
  ASSERT_EQ(recipe.AppendNode(recipes), kKoXmlOk);
  std::vector<CKoXmlNode> nodes;
  ASSERT_EQ(recipes.SelectNodes(".//recipe", {}, &nodes), kKoXmlOk);
  EXPECT_EQ(nodes.size(), 2u);

  CKoXmlNode empty;
  EXPECT_EQ(recipes.AppendNode(empty), kKoXmlNotReady);
  EXPECT_EQ(empty.AppendNode(recipes), kKoXmlNotReady);
  // The document node itself can never become a child.
  EXPECT_EQ(recipes.AppendNode(CKoXmlNode(doc.Document())), kKoXmlNotReady);
}

TEST(CKoXml, StoreFailuresKeepTheOldFile) {
  ScratchDir dir;
  fs::create_directory(dir / "ro");
  dir.Write("ro/old.ztt", "previous");
  // The old file itself is writable, so a refusal can come from its folder alone: replacing a file
  // through a new one needs the right to create files there.
  fs::permissions(dir / "ro" / "old.ztt", static_cast<fs::perms>(0666));
  fs::permissions(dir / "ro", static_cast<fs::perms>(0555));
  // The folder without write access is shown by an unprivileged child.
  const std::string no_child = testkit::RunInChildUnavailable();
  const struct {
    const char* name;
    const char* expected;
    bool read_only_folder;
  } cases[] = {
      {"ro/new.ztt", "DIR/ro/new.ztt: cannot create a file in folder DIR/ro: Permission denied",
       true},
      {"ro/old.ztt", "DIR/ro/old.ztt: cannot create a file in folder DIR/ro: Permission denied",
       true},
      {"missing/a.ztt", "DIR/missing/a.ztt: folder DIR/missing does not exist", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dest = dir / c.name;
    // Code and message are joined into one text, which is what the child process hands back; the
    // enum prints as its number, hence the -11 expected below. The document is built inside, so
    // the child depends on nothing but the path.
    const auto store = [&] {
      CKoXml doc(kWritten);
      doc.CreateNode("devicetemplate", nullptr, true);
      return std::to_string(doc.Store(dest)) + " " + doc.LastError();
    };
    if (!no_child.empty() && c.read_only_folder) continue;
    // Without a child process, the case of the missing folder still runs, directly in this
    // process, since it does not depend on privileges.
    const std::string result =
        no_child.empty() ? RunInChild({.unprivileged = true}, store) : store();
    EXPECT_EQ(result, ExpandDir(std::string("-11 ") + c.expected, dir.path()));
  }
  EXPECT_EQ(ReadFile(dir / "ro" / "old.ztt"), "previous");
  EXPECT_EQ(Names(dir / "ro"), std::vector<std::string>{"old.ztt"});
  if (!no_child.empty()) GTEST_SKIP() << "the read-only folder's cases: " << no_child;
}

// A large document reaches the file in many pieces; they must arrive whole
// and in order.
TEST(CKoXml, StoreOfALargeDocumentHoldsExactlyItsText) {
  CKoXml doc(kWritten);
  CKoXmlNode root;
  ASSERT_EQ(doc.CreateNode("parameters", &root, true), kKoXmlOk);
  for (int i = 0; i < 20000; ++i) {
    pugi::xml_node par = root.Node().append_child("par");
    par.append_attribute("ipa").set_value(i);
    par.append_attribute("descr").set_value(("Parameter \xC2\xB0 " + std::to_string(i)).c_str());
  }
  const std::string text = doc.ToString();
  // Guards the purpose of the test. A line with a five-digit number takes 49 bytes, so 20000 lines
  // come to more than 900 KB; should the output shrink a lot, the document might no longer need
  // several pieces.
  ASSERT_GT(text.size(), 500000u);
  ScratchDir dir;
  ASSERT_EQ(doc.Store(dir / "large.ztt"), kKoXmlOk) << doc.LastError();
  // Compared as a condition so that a failure does not print two texts of this size.
  EXPECT_TRUE(ReadFile(dir / "large.ztt") == text);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"large.ztt"});
}

// `doc` with a chain of `depth` elements down to a "parameters" element
// whose `count` children stream when `stream`, else stand in it.
void BuildChain(CKoXml* doc, int depth, int count, bool stream) {
  CKoXmlNode node;
  ASSERT_EQ(doc->CreateNode("t", &node, true), kKoXmlOk);
  ASSERT_EQ(doc->InsertCommentBeforeRoot(" #DEFINE _PREFIX_ x "), kKoXmlOk);
  // The cursor is passed as its own result and so steps down one level per call. The loop adds
  // depth - 1 elements below the document element, which makes depth elements above "parameters".
  for (int i = 1; i < depth; ++i) ASSERT_EQ(node.CreateChildNode("c", &node), kKoXmlOk);
  ASSERT_EQ(node.CreateChildNode("parameters", &node), kKoXmlOk);
  // A sibling behind "parameters" shows that writing resumes correctly after the streamed
  // children, with escaping and indentation intact.
  node.Node().parent().append_child("after").append_attribute("a").set_value("&");
  // One function serves both ways of building, so any difference in the output stems from the
  // streaming. Its values need escaping, and each par has a child of its own, so nested
  // indentation is compared as well.
  auto build = [](size_t i, pugi::xml_node under) {
    pugi::xml_node par = under.append_child("par");
    par.append_attribute("ipa").set_value(static_cast<unsigned>(i));
    par.append_child("menu").append_attribute("id").set_value("\xC2\xB0\"<");
    return true;
  };
  if (!stream) {
    for (int i = 0; i < count; ++i) build(static_cast<size_t>(i), node.Node());
    return;
  }
  StreamedChildren children{node.Node(), static_cast<size_t>(count), build, 2};
  ASSERT_EQ(doc->StreamChildren(children), kKoXmlOk);
}

TEST(CKoXml, StreamedChildrenAreStoredAsIfBuilt) {
  // Deep enough, the streamed children end the indentation as built ones do.
  for (const int depth : {2, 254, 255}) {
    SCOPED_TRACE(depth);
    CKoXml built(kWritten), streamed(kWritten);
    BuildChain(&built, depth, 3000, false);
    BuildChain(&streamed, depth, 3000, true);
    const std::string text = built.ToString();
    EXPECT_TRUE(streamed.ToString() == text);
    ScratchDir dir;
    ASSERT_EQ(streamed.Store(dir / "a.ztt"), kKoXmlOk) << streamed.LastError();
    EXPECT_TRUE(ReadFile(dir / "a.ztt") == text);
  }
}

TEST(CKoXml, StreamedChildThatCannotBeBuiltKeepsTheOldFile) {
  ScratchDir dir;
  dir.Write("a.ztt", "previous");
  CKoXml doc(kWritten);
  CKoXmlNode root;
  ASSERT_EQ(doc.CreateNode("t", &root, true), kKoXmlOk);
  // The element is appended first and the index tested afterwards, so children 0 to 4 succeed and
  // the sixth reports failure with the output already under way. This is the case in which a
  // partly written file could replace the old one.
  auto build = [](size_t i, pugi::xml_node under) { return under.append_child("par") && i < 5; };
  ASSERT_EQ(doc.StreamChildren({root.Node(), 10, build, 1}), kKoXmlOk);
  EXPECT_EQ(doc.Store(dir / "a.ztt"), kKoXmlNotWritable);
  EXPECT_EQ(doc.LastError(), (dir / "a.ztt").string() + ": not written: out of memory");
  EXPECT_EQ(ReadFile(dir / "a.ztt"), "previous");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.ztt"});
  // ToString() has no result code, so it gives an empty text and not the part written up to the
  // failure.
  EXPECT_EQ(doc.ToString(), "");
}

TEST(CKoXml, StreamedChildrenAreMadeSafeLikeBuiltOnes) {
  // A parameter's texts come from a file that may hold any bytes; a child
  // written as it is built must be repaired as the rest of the document is.
  const char* bad = "drive\xff\x01";
  CKoXml built(kWritten), streamed(kWritten);
  CKoXmlNode built_root, streamed_root;
  ASSERT_EQ(built.CreateNode("t", &built_root, true), kKoXmlOk);
  ASSERT_EQ(streamed.CreateNode("t", &streamed_root, true), kKoXmlOk);
  auto build = [bad](size_t, pugi::xml_node under) {
    pugi::xml_node par = under.append_child("par");
    par.append_attribute("name").set_value(bad);
    par.text().set(bad);
    return !!par;
  };
  build(0, built_root.Node());
  ASSERT_EQ(streamed.StreamChildren({streamed_root.Node(), 1, build, 1}), kKoXmlOk);
  const std::string text = built.ToString();
  EXPECT_EQ(text.find('\x01'), std::string::npos);
  EXPECT_EQ(text.find('\xff'), std::string::npos);
  // The two searches above cover the built text alone; this equality extends them to the streamed
  // one.
  EXPECT_EQ(streamed.ToString(), text);
}

TEST(CKoXml, StreamedChildrenBelongToTheirDocument) {
  CKoXml doc(kWritten), other(kWritten);
  CKoXmlNode root, foreign;
  ASSERT_EQ(doc.CreateNode("t", &root, true), kKoXmlOk);
  ASSERT_EQ(other.CreateNode("o", &foreign, true), kKoXmlOk);
  auto build = [](size_t, pugi::xml_node under) { return !!under.append_child("par"); };
  // Neither an element of another document nor an empty node is reached when this document is
  // written, so a stream attached there is refused at once.
  EXPECT_EQ(doc.StreamChildren({foreign.Node(), 1, build, 1}), kKoXmlNotReady);
  EXPECT_EQ(doc.StreamChildren({pugi::xml_node(), 1, build, 1}), kKoXmlNotReady);
  ASSERT_EQ(doc.StreamChildren({root.Node(), 2, build, 1}), kKoXmlOk);
  EXPECT_EQ(doc.ToString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<t>\n  <par />\n  <par />\n</t>\n");
  // A loaded document brings its own children; the stream is gone with the old one.
  ASSERT_EQ(doc.LoadString("<t/>"), kKoXmlOk);
  EXPECT_EQ(doc.ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<t />\n");
}

TEST(CKoXml, StoreReplacesAnExistingFile) {
  ScratchDir dir;
  dir.Write("a.orx", "previous content");
  CKoXml doc(kWritten);
  ASSERT_EQ(doc.CreateNode("configuration", nullptr, true), kKoXmlOk);
  ASSERT_EQ(doc.Store(dir / "a.orx"), kKoXmlOk);
  EXPECT_EQ(ReadFile(dir / "a.orx"), doc.ToString());
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.orx"});
}

}  // namespace

}  // namespace outside
