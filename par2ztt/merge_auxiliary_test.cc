/*
 * Feeds small XML texts through the merge and compares the printed result as one string, so
 * element order and attribute order are checked along with the content. A shared template serves
 * the table of path cases, and a smaller one covers repeated element names. The auxiliary file
 * names are tested as plain strings; no file is opened.
 */
#include "par2ztt/merge_auxiliary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace par2ztt {
namespace {

// Both documents are parsed anew on each call, so no case sees the changes of another. Raw format
// adds no indentation or line breaks, which lets the expected texts be written without them.
// EXPECT_TRUE is used because the ASSERT macros need a function returning void.
std::string Merged(const char* tmpl_text, const char* aux_text) {
  pugi::xml_document tmpl;
  pugi::xml_document aux;
  EXPECT_TRUE(tmpl.load_string(tmpl_text));
  EXPECT_TRUE(aux.load_string(aux_text));
  MergeAuxiliary(tmpl.document_element(), aux.document_element());
  std::ostringstream out;
  tmpl.document_element().print(out, "", pugi::format_raw);
  return out.str();
}

// Offers a target for each kind of match: deviceinfo with attributes and a text below it,
// parameters already filled, and options and networkconfig still empty.
constexpr const char* kTemplate =
    "<devicetemplate><deviceinfo name=\"d\" version=\"1.0\"><description>d</description>"
    "</deviceinfo><deviceconfig><parameters><par ipa=\"1\"/></parameters><options/>"
    "</deviceconfig><networkconfig/></devicetemplate>";

TEST(MergeAuxiliary, MatchesByElementPathUpToTheSecondLevel) {
  struct Case {
    const char* what;
    const char* aux;
    const char* expected;
  };
  // Attribute order counts as well: in the second case the replaced name stays ahead of version,
  // while the new icon comes last.
  const Case cases[] = {
      {"attributes and children fill the empty networkconfig",
       "<devicetemplate><networkconfig protocol=\"tcp\"><port nr=\"502\"><x/></port>"
       "</networkconfig></devicetemplate>",
       "<devicetemplate><deviceinfo name=\"d\" version=\"1.0\"><description>d</description>"
       "</deviceinfo><deviceconfig><parameters><par ipa=\"1\"/></parameters><options/>"
       "</deviceconfig><networkconfig protocol=\"tcp\"><port nr=\"502\"><x/></port>"
       "</networkconfig></devicetemplate>"},
      {"matched second level: attributes copied, children appended, texts not copied",
       "<devicetemplate><deviceinfo name=\"new\" icon=\"i.ico\">ignored"
       "<description extra=\"1\">ignored<more/></description></deviceinfo>"
       "<deviceconfig><options><opt a=\"1\"/></options><recipes><r/></recipes></deviceconfig>"
       "</devicetemplate>",
       "<devicetemplate><deviceinfo name=\"new\" version=\"1.0\" icon=\"i.ico\">"
       "<description extra=\"1\">d<more/></description></deviceinfo><deviceconfig><parameters>"
       "<par ipa=\"1\"/></parameters><options><opt a=\"1\"/></options><recipes><r/></recipes>"
       "</deviceconfig><networkconfig/></devicetemplate>"},
      {"third level is appended, never matched",
       "<devicetemplate><deviceconfig><parameters><par ipa=\"2\"/></parameters>"
       "</deviceconfig></devicetemplate>",
       "<devicetemplate><deviceinfo name=\"d\" version=\"1.0\"><description>d</description>"
       "</deviceinfo><deviceconfig><parameters><par ipa=\"1\"/><par ipa=\"2\"/></parameters>"
       "<options/></deviceconfig><networkconfig/></devicetemplate>"},
      {"another document element matches nothing: first level appended whole",
       "<other><networkconfig a=\"1\"/><extra/></other>",
       "<devicetemplate><deviceinfo name=\"d\" version=\"1.0\"><description>d</description>"
       "</deviceinfo><deviceconfig><parameters><par ipa=\"1\"/></parameters><options/>"
       "</deviceconfig><networkconfig/><networkconfig a=\"1\"/><extra/></devicetemplate>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Merged(kTemplate, c.aux), c.expected) << c.what;
}

// The two levels end up under different parents: g is set on the first group, x on the b inside
// the second. A search limited to the first group would find no b there and append another one.
TEST(MergeAuxiliary, FirstElementWithThePathIsTheMatch) {
  // Two `group` elements: the second-level path /t/group/b exists only under
  // the second one, and that is where `b` is matched.
  EXPECT_EQ(Merged("<t><group><a/></group><group><b/></group></t>",
                   "<t><group g=\"1\"><b x=\"1\"/></group></t>"),
            "<t><group g=\"1\"><a/></group><group><b x=\"1\"/></group></t>");
}

TEST(AuxiliaryFileNames, VersionTextsThatWouldLeaveTheFolderNameNoFile) {
  struct Case {
    DeviceVersion version;
    std::vector<std::string> names;
  };
  // A VERSION record gives the same text for name and version, hence the doubled "Rel 5_Rel 5". In
  // the last case only the version holds a separator, so just the joined name is dropped.
  const Case cases[] = {
      {{"DM4", "4.12"}, {"/aux/DM4_4.12.xml", "/aux/DM4.xml"}},
      {{"Rel 5", "Rel 5"}, {"/aux/Rel 5_Rel 5.xml", "/aux/Rel 5.xml"}},
      {{"../../etc/x", "1.0"}, {}},
      {{"a\\b", "1.0"}, {}},
      {{"..", "1.0"}, {}},
      {{"A", "1/2"}, {"/aux/A.xml"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AuxiliaryFileNames("/aux/", c.version), c.names) << c.version.name;
  }
}

}  // namespace
}  // namespace par2ztt
