/*
 * Checks how a template reference is found, from the argument on the command line to the user's
 * answers, by comparing the result, the element's text and the exact output. Most tests go through
 * Find, which loads a new parameter file and calls FindTemplate on the shared element; those that
 * need a different context or prompt call it directly. Element, output and scripted prompt live in
 * the fixture, so the loops clear what the next case would otherwise inherit.
 */
#include "par2zte/find_template.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/console_prompts.h"
#include "outside/ko_xml.h"
#include "pardb/par_database.h"
#include "testing/par_files.h"
#include "testing/scripted_prompts.h"
#include "testing/tools_root_fixture.h"

using pardb::ParDatabase;

using outside::CKoXml;
using outside::CKoXmlNode;

namespace par2zte {
namespace {

// A question as the prompt records it: the caption "Warning", a colon and a blank, then the
// question's own text.
constexpr char kQuestion[] = "Warning: Ztt file not found.\nDo you want to search for another one?";

// A lookup file whose entries differ in the ways the version queries look
// at: text versions have no release and version, names are compared with
// release and version, references use either separator.
constexpr char kLookup[] = R"(<?xml version="1.0"?>
<devices>
  <group>
    <device><Path>Drives\text.ztt</Path>
      <parVersion><description>DM'5]00 build 1</description></parVersion></device>
    <device><Path>Drives/text_with_release.ztt</Path>
      <parVersion><description>DM500</description><release>1</release><version>2</version>
      </parVersion></device>
  </group>
  <device><Path>Drives/numeric.ztt</Path>
    <parVersion><description>4242</description><release>1</release><version>2</version>
    </parVersion></device>
  <device><Path>
      Drives/named.ztt
    </Path>
    <parVersion><description>A']</description><release>4</release><version>12</version>
    </parVersion></device>
  <device><Path>Drives/named_later.ztt</Path>
    <parVersion><description>A']</description><release>4</release><version>12</version>
    </parVersion></device>
  <device><Path>Drives/missing.ztt</Path>
    <parVersion><description>GONE</description><release>1</release><version>0</version>
    </parVersion></device>
  <device><Path>Drives/not_a_template.xml</Path>
    <parVersion><description>XML</description><release>1</release><version>0</version>
    </parVersion></device>
</devices>
)";

class FindTemplateTest : public testkit::ToolsRootTest {
 protected:
  void SetUp() override {
    ToolsRootTest::SetUp();
    // missing.ztt is left out because one test needs it absent. named_later.ztt is there so that
    // taking named.ztt can only come from document order.
    for (const char* name :
         {"text", "text_with_release", "numeric", "named", "named_later", "direct"}) {
      Write(std::string("Catalog/Drives/") + name + ".ztt", "<devicetemplate/>");
    }
    Write("Catalog/Drives/not_a_template.xml", "<devicetemplate/>");
    lookup_ = Write("lookup.xml", kLookup);
    document_.CreateNode("configuration", &configuration_, true);
    configuration_.CreateChildNode("template", &element_);
  }

  // Loads a parameter file made of `sections` and runs the lookup.
  LookupResult Find(const std::string& argument, const std::string& sections) {
    ParDatabase db;
    testkit::LoadParFile(Write("drive.par", sections + testkit::kThreeParameters), &db);
    // The context refers to out_ and prompt_, so messages and questions end up in the fixture. An
    // empty tools_root_ is replaced by root_, so a run without a tools root can't be made through
    // this method. The bare name drive.par keeps the folder out of the expected texts.
    LookupContext context{tools_root_.empty() ? root_.string() : tools_root_, out_, prompt_,
                          "drive.par"};
    return FindTemplate(element_, argument, db, context);
  }

  std::string lookup_;
  std::string tools_root_;
  CKoXml document_{"version='1.0'"};
  CKoXmlNode configuration_, element_;
  std::ostringstream out_;
  // A question without a scripted answer is answered Cancel, which is why the tests of failed
  // lookups expect kAbort without scripting anything.
  testkit::ScriptedPrompts prompt_;
};

// A record has to agree with an entry in all its parts: VERN 4242 1 2 needs description 4242,
// release 1 and version 2, and so gives numeric.ztt. The reference keeps the separator of the
// lookup file, as the backslash in the first case shows, although the file is found on disk.
TEST_F(FindTemplateTest, VersionCasesPickTheirQuery) {
  const struct {
    const char* sections;
    const char* reference;
  } cases[] = {
      // Apostrophe and bracket are compared as characters.
      {"[VERSION]\n\"DM'5]00 build 1\"\n", "Drives\\text.ztt"},
      {"[VERN]\n4242 1 2\n", "Drives/numeric.ztt"},
      // First match in document order; blanks around a reference dropped.
      {"[VER]\nA'] 4 12\n", "Drives/named.ztt"},
      // Two VER records give no named version; the single VERN counts.
      {"[VER]\nX 1 1\nY 2 2\n[VERN]\n4242 1 2\n", "Drives/numeric.ztt"},
      // A version text wins over a VER record.
      {"[VERSION]\n\"DM'5]00 build 1\"\n[VER]\nA'] 4 12\n", "Drives\\text.ztt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sections);
    element_.SetNodeValue("");
    out_.str("");
    EXPECT_EQ(Find("@" + lookup_, c.sections), LookupResult::kContinue);
    EXPECT_EQ(element_.NodeValue(), c.reference);
    EXPECT_EQ(out_.str(), "");
    EXPECT_TRUE(prompt_.asked().empty());
  }
}

// Each miss is followed, after the fixed texts, by the parameter file, its
// version and why no template was taken; the question shows the same line.
TEST_F(FindTemplateTest, LookupMissesWarnAndAsk) {
  const std::string not_found =
      "Warning: Ztt file name corresponding to Par file version not found.\n\n";
  const std::string aborted = "Conversion aborted.\n\npar2zte: drive.par ";
  const std::string no_entry = "lookup file " + lookup_ + " names no template for this version";
  // A'] 4 13 misses on the version alone, since the lookup file has A'] 4 12; release and version
  // are shown joined as 4.13. The two newlines that end each message are added in the loop.
  const struct {
    const char* sections;
    std::string said;
  } cases[] = {
      // A named version never matches a text-only entry, nor a text version
      // an entry with release and version.
      {"[VER]\nDM'5 1 2\n", not_found + aborted + "(version DM'5 1.2): " + no_entry},
      {"[VERSION]\nDM500\n", not_found + aborted + "(version DM500): " + no_entry},
      {"[VER]\nA'] 4 13\n", not_found + aborted + "(version A'] 4.13): " + no_entry},
      // Found, but the file is not there: nothing said before the question.
      {"[VER]\nGONE 1 0\n", aborted + "(version GONE 1.0): template " + root_.string() +
                                "/Catalog/Drives/missing.ztt: no such file"},
      {"[VER]\nXML 1 0\n", "Warning: Wrong ztt file name\n\n" + aborted +
                               "(version XML 1.0): lookup file " + lookup_ +
                               " names Drives/not_a_template.xml, which does not end in .ztt"},
      // No version at all: straight to the question.
      {"", aborted + "(no version): the parameter file has no version to look up in " + lookup_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sections);
    out_.str("");
    EXPECT_EQ(Find("@" + lookup_, c.sections), LookupResult::kAbort);
    EXPECT_EQ(element_.NodeValue(), "");
    EXPECT_EQ(out_.str(), c.said + "\n\n");
    // The detail is the printed line without its program prefix. The search drops the warnings in
    // front of it, and since c.said has no closing newlines the rest can be compared whole.
    EXPECT_EQ("par2zte: " + prompt_.questions().back().detail,
              c.said.substr(c.said.find("par2zte: drive.par")));
  }
  // The prompt keeps its record across the loop, so six cases must leave six questions, one for
  // each miss.
  EXPECT_EQ(prompt_.asked().size(), std::size(cases));
}

// Lookup files are written by Windows tools in their encoding; a version
// text with characters beyond ASCII (windows-1252 in the parameter file)
// matches its description in a lookup file of either single-byte encoding.
TEST_F(FindTemplateTest, LookupFileInItsDeclaredEncodingMatches) {
  // 0x80 and 0x84 are printable characters in windows-1252 but control codes in ISO-8859-1, so
  // only the first case has them. The other bytes beyond ASCII mean the same in both encodings.
  const struct {
    const char* encoding;
    // The literals are split because a hex escape takes in every hex digit that follows: in one
    // piece, \xDF and the letter e would be read as the single escape \xDFe.
    const char* version;  // as the parameter file holds it (windows-1252)
  } cases[] = {
      {"windows-1252",
       "Gr\xF6\xDF"
       "e \x80\x84"},
      {"ISO-8859-1",
       "Gr\xF6\xDF"
       "e"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    const std::string lookup = Write(
        "lookup_1252.xml", std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding +
                               "\"?>\n<devices><device><Path>Drives/named.ztt</Path>"
                               "<parVersion><description>" +
                               c.version + "</description></parVersion></device></devices>\n");
    // Both cases expect the same reference, so a value left from the first would hide a miss in
    // the second.
    element_.SetNodeValue("");
    EXPECT_EQ(Find("@" + lookup, std::string("[VERSION]\n\"") + c.version + "\"\n"),
              LookupResult::kContinue);
    EXPECT_EQ(element_.NodeValue(), "Drives/named.ztt");
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(FindTemplateTest, LookupFileThatIsNotXmlWarnsAndAsks) {
  const std::string broken = Write("broken.xml", "<devices><Path>a.ztt</devices>");
  EXPECT_EQ(Find("@" + broken, "[VER]\nA'] 4 12\n"), LookupResult::kAbort);
  // The position points at the closing name that doesn't fit: the devices tag takes 9 characters,
  // the Path tag 6 and a.ztt 5, the next two open the closing tag, so its name starts at column
  // 23. The version still appears, because the parameter file is loaded independently of the
  // lookup file.
  EXPECT_EQ(out_.str(), "Warning: Xml file for template value not loaded.\n\npar2zte: " + broken +
                            ":1:23: Start-end tags mismatch\n\nConversion aborted.\n\n"
                            "par2zte: drive.par (version A'] 4.12): lookup file " +
                            broken + " not loaded\n\n");

  out_.str("");
  const std::string missing = (root_ / "none.xml").string();
  EXPECT_EQ(Find("@" + missing, "[VER]\nA'] 4 12\n"), LookupResult::kAbort);
  EXPECT_EQ(out_.str().rfind(
                "Warning: Xml file for template value not loaded.\n\npar2zte: " + missing, 0),
            0u);
  EXPECT_EQ(prompt_.asked(), (std::vector<std::string>{kQuestion, kQuestion}));
}

// The ending is checked before the file and with its case: direct.ZTT is refused for its name,
// with no word on whether such a file exists. Only a name ending in .ztt gets as far as "no such
// file" or "not a readable file".
TEST_F(FindTemplateTest, TemplatePathGivesItsCatalogReference) {
  const std::string aborted =
      "Conversion aborted.\n\npar2zte: drive.par (version A 1.2): template ";
  // Building the table already writes elsewhere/x.ztt, because Write returns the path of the file
  // it made. References are counted from Catalog, so the step up inside Drives/../Drives folds
  // away while the one leading to elsewhere stays.
  const struct {
    std::string argument;
    const char* reference;
    std::string said;
  } cases[] = {
      {(root_ / "Catalog/Drives/direct.ztt").string(), "Drives/direct.ztt", ""},
      {(root_ / "Catalog/Drives/../Drives/direct.ztt").string(), "Drives/direct.ztt", ""},
      // Outside the catalog the reference climbs out of it.
      {Write("elsewhere/x.ztt", "<devicetemplate/>"), "../elsewhere/x.ztt", ""},
      {(root_ / "Catalog/Drives/direct.ZTT").string(), "",
       "Warning: Wrong ztt file name\n\n" + aborted + root_.string() +
           "/Catalog/Drives/direct.ZTT: the name does not end in .ztt\n\n"},
      {(root_ / "Catalog/Drives/not_a_template.xml").string(), "",
       "Warning: Wrong ztt file name\n\n" + aborted + root_.string() +
           "/Catalog/Drives/not_a_template.xml: the name does not end in .ztt\n\n"},
      {(root_ / "Catalog/Drives/none.ztt").string(), "",
       aborted + root_.string() + "/Catalog/Drives/none.ztt: no such file\n\n"},
      // A folder is no template file.
      {(root_ / "Catalog").string() + "/dir.ztt", "",
       aborted + root_.string() + "/Catalog/dir.ztt: not a readable file\n\n"},
  };
  std::filesystem::create_directories(root_ / "Catalog/dir.ztt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    element_.SetNodeValue("");
    out_.str("");
    Find(c.argument, "[VER]\nA 1 2\n");
    EXPECT_EQ(element_.NodeValue(), c.reference);
    EXPECT_EQ(out_.str(), c.said);
  }
}

// Only Cancel and a missing tools root abort. No and a closed file dialog both continue with an
// empty reference and the same warning, so a caller can't tell those two apart.
TEST_F(FindTemplateTest, AnswersToTheQuestion) {
  const std::string chosen = (root_ / "Catalog/Drives/direct.ztt").string();
  const struct {
    const char* name;
    base::Answer answer;
    std::optional<std::string> file;
    bool tools_root_set;
    LookupResult result;
    const char* reference;
    const char* said;
  } cases[] = {
      {"yes with a file", base::Answer::kYes, chosen, true, LookupResult::kContinue,
       "Drives/direct.ztt", "Ztt file manually selected.\n\n"},
      {"yes, dialog cancelled", base::Answer::kYes, std::nullopt, true, LookupResult::kContinue,
       "", "Warning: Ztt file selection aborted.\n\n"},
      {"yes without tools root", base::Answer::kYes, chosen, false, LookupResult::kAbort, "",
       "Error: Installation Path not found (update your catalog version)\npar2zte: the tools root "
       "is not known: set the environment variable VADAVURADIZA to the folder the tools are "
       "installed in (the one holding Catalog/)\n"},
      {"no", base::Answer::kNo, std::nullopt, true, LookupResult::kContinue, "",
       "Warning: Ztt file selection aborted.\n\n"},
      {"cancel", base::Answer::kCancel, std::nullopt, true, LookupResult::kAbort, "",
       "Conversion aborted.\n\npar2zte: drive.par (version A 1.2): template none.ztt: no such "
       "file\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    element_.SetNodeValue("");
    out_.str("");
    // Each case gets a new prompt because a scripted file can stay unused: without a tools root
    // the file question is not put, and the leftover file would answer a later case.
    prompt_ = testkit::ScriptedPrompts();
    prompt_.AddAnswer(c.answer);
    prompt_.AddFile(c.file);
    ParDatabase db;
    testkit::LoadParFile(Write("drive.par", "[VER]\nA 1 2\n"), &db);
    // Built here rather than through Find, which would put root_ in place of an empty tools root.
    LookupContext context{c.tools_root_set ? root_.string() : "", out_, prompt_, "drive.par"};
    EXPECT_EQ(FindTemplate(element_, "none.ztt", db, context), c.result);
    EXPECT_EQ(element_.NodeValue(), c.reference);
    EXPECT_EQ(out_.str(), c.said);
  }
}

// On a terminal the question names the parameter file and its version; a
// template is typed relative to the catalog folder, as lookup files name
// it, or as an absolute path.
TEST_F(FindTemplateTest, TemplateQuestionOnATerminal) {
  const std::string direct = (root_ / "Catalog/Drives/direct.ztt").string();
  const struct {
    std::string typed;
    const char* reference;
    const char* said_last;
  } cases[] = {
      {"y\nDrives/direct.ztt\n", "Drives/direct.ztt", "Ztt file manually selected.\n\n"},
      {"y\n" + direct + "\n", "Drives/direct.ztt", "Ztt file manually selected.\n\n"},
      {"n\n", "", "Warning: Ztt file selection aborted.\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::istringstream in(c.typed);
    // The console and the context share one stream, so the transcript holds questions and messages
    // in the order a user would see them.
    std::ostringstream out;
    base::ConsolePrompts console(in, out);
    element_.SetNodeValue("");
    ParDatabase db;
    testkit::LoadParFile(Write("drive.par", "[VER]\nA 1 2\n"), &db);
    LookupContext context{root_.string(), out, console, "drive.par"};
    EXPECT_EQ(FindTemplate(element_, "none.ztt", db, context), LookupResult::kContinue);
    EXPECT_EQ(element_.NodeValue(), c.reference);
    const std::string said = out.str();
    // Only the start and the end of the transcript are compared; what the console prints while
    // asking for the file lies between them.
    EXPECT_EQ(said.rfind(std::string(kQuestion) +
                             "\ndrive.par (version A 1.2): template none.ztt: no such file\n",
                         0),
              0u)
        << said;
    EXPECT_TRUE(said.ends_with(c.said_last)) << said;
  }
}

TEST_F(FindTemplateTest, FileQuestionStartsInTheToolsRootAndRefusesOthers) {
  prompt_.AddAnswer(base::Answer::kYes);
  Find("none.ztt", "[VER]\nA 1 2\n");
  ASSERT_EQ(prompt_.file_questions().size(), 1u);
  const base::OpenFileQuestion& question = prompt_.file_questions()[0];
  EXPECT_EQ(question.initial_folder, root_.string());
  EXPECT_EQ(question.typed_relative_to, root_.string() + "/Catalog/");
  EXPECT_EQ(question.filters, (std::vector<base::FileFilter>{{"ztt Files", {"*.ztt"}}}));
  EXPECT_EQ(question.refusal_text, "Select a .ztt file from " + root_.string());
  EXPECT_EQ(question.refusal_caption, "Par2Zte");
  // Neither file is created by this test, so the answer rests on where the path lies: below the
  // tools root it is accepted, outside it is refused.
  EXPECT_TRUE(question.Allows((root_ / "Catalog/a.ztt").string()));
  EXPECT_FALSE(question.Allows("/elsewhere/a.ztt"));
}

}  // namespace
}  // namespace par2zte
