/*
 * Holds the bytes of SaveWithStreamedChildren() against those of a plain pugixml save. Each case
 * is written twice from the same strings: Materialized() puts the fragments into the parsed tree
 * and saves it, while Streamed() leaves the tree alone and hands the fragments over through the
 * build callback. A second test lets one callback fail and counts the calls.
 */
#include "outside/xml_streamed_children.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace outside {
namespace {

// The defaults of pugixml drop comments and processing instructions; without these flags both
// sides would lose them alike and the cases that contain them would prove nothing.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
// Fragments may be loose text too.
constexpr unsigned kParseFragment = kParse | pugi::parse_fragment;

struct Case {
  const char* name;
  const char* document;
  const char* parent;                 // XPath of the streamed element
  std::vector<const char*> children;  // one fragment per entry; "" leaves it out
  // An empty string removes the indentation only; the line breaks between nodes stay.
  const char* indent = "  ";
};

// The bytes pugixml writes for `doc` with the children built into the
// element beforehand, ahead of its own.
std::string Materialized(const Case& c) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(c.document, kParse));
  pugi::xml_node parent = doc.select_node(c.parent).node();
  // Taken before anything is inserted, so it stays the element's own first child and the fragments
  // land in front of it in their order: own child C with fragments A and B gives A, B, C. For an
  // empty element it is null throughout the loop, and the nodes are appended instead.
  pugi::xml_node first = parent.first_child();
  for (const char* fragment : c.children) {
    pugi::xml_document built;
    built.load_string(fragment, kParseFragment);
    for (pugi::xml_node node = built.first_child(); node; node = node.next_sibling()) {
      if (first) {
        parent.insert_copy_before(node, first);
      } else {
        parent.append_copy(node);
      }
    }
  }
  std::ostringstream out;
  doc.save(out, c.indent, pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

std::string Streamed(const Case& c) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(c.document, kParse));
  StreamedChildren children;
  children.parent = doc.select_node(c.parent).node();
  children.count = c.children.size();
  // An empty fragment appends nothing and still reports success, which leaves the entry out; false
  // would fail the whole save. Text that does not parse gives false too.
  children.build = [&c](size_t i, pugi::xml_node scratch) {
    return *c.children[i] == '\0' ||
           scratch.append_buffer(c.children[i], std::strlen(c.children[i]), kParseFragment);
  };
  std::ostringstream text;
  pugi::xml_writer_stream out(text);
  EXPECT_TRUE(SaveWithStreamedChildren(doc, children, c.indent, out));
  return text.str();
}

TEST(SaveWithStreamedChildren, GivesTheBytesOfTheBuiltDocument) {
  const Case cases[] = {
      {"into an empty element",
       "<!-- #DEFINE x --><t><a/><p/><z k='1'/></t>",
       "/t/p",
       {"<par ipa='1' name='a &amp; &quot;b&quot; &lt;c&gt;'><menu id='3'/></par>",
        "<par ipa='2' note='Gr\xC3\xB6\xC3\x9F\x65 &#9;tab'/>"}},
      {"ahead of the element's own children",
       "<t><p x='1'><own/><!-- c --></p></t>",
       "/t/p",
       {"<par ipa='1'/>", "<par ipa='2'><menu/><menu/></par>"}},
      {"entries left out", "<t><p/></t>", "/t/p", {"", "<par ipa='2'/>", "", "<par ipa='4'/>", ""}},
      {"nothing to stream: an empty element stays empty",
       "<t><p a='&lt;'/><q/></t>",
       "/t/p",
       {"", ""}},
      {"nothing to stream beside own children", "<t><p><own/></p></t>", "/t/p", {}},
      {"the document element",
       "<?pi x?><t a='1'><b/></t><!-- after -->",
       "/t",
       {"<par/>", "<!-- streamed comment -->", "<par/>"}},
      {"text in the element and its ancestors",
       "<t>lead<u>in u<p>own text</p>tail</u></t>",
       "/t/u/p",
       {"<par/>", "<par>x</par>"}},
      {"streamed text", "<t><p><own/></p></t>", "/t/p", {"<a/>", "loose text", "<b/>"}},
      {"streamed and own text", "<t><p>own</p></t>", "/t/p", {"first", "<a/>"}},
      {"deep nesting after the element",
       "<t><p/><q><r><s>v</s></r></q></t>",
       "/t/p",
       {"<par><menu id='1'><x/></menu></par>"}},
      {"no indentation", "<t><u><p/></u><v/></t>", "/t/u/p", {"<par><menu/></par>", "<par/>"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Streamed(c), Materialized(c)) << c.name;
  }
}

TEST(SaveWithStreamedChildren, AChildThatCannotBeBuiltFailsTheWriting) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<t><p/></t>"));
  StreamedChildren children;
  children.parent = doc.child("t").child("p");
  children.count = 3;
  size_t built = 0;
  children.build = [&built](size_t i, pugi::xml_node scratch) {
    ++built;
    scratch.append_child("par");
    // The result decides, not what scratch holds: call 0 succeeds and is printed, call 1 returns
    // false although it has appended a node, and index 2 is not asked for.
    return i != 1;
  };
  std::ostringstream text;
  pugi::xml_writer_stream out(text);
  EXPECT_FALSE(SaveWithStreamedChildren(doc, children, "  ", out));
  EXPECT_EQ(built, 2u);  // no child is built after the failure
}

}  // namespace
}  // namespace outside
