/*
 * Runs Preprocess, ApplyDefinitions and LoadPreprocessed on small files written to a scratch
 * directory and compares the resulting text, XML or error message. A table of named cases covers
 * the directives, with the first file of a case as the template and the others there to be
 * included. Separate tests cover what the table cannot express: include folders and symbolic
 * links, generated inputs that pass the size and count limits, the list of globals, and file
 * encodings. Messages are mostly compared whole, so a change of wording or of a reported line
 * number shows up here.
 */
#include "devicecatalog/preprocessor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testing/files.h"
#include "testing/scratch_dir.h"
#include "testing/system.h"

namespace devicecatalog {
namespace {

using testkit::ScratchDir;

// "{dir}/" in expected texts stands for the scratch directory and the
// system's separator, with which the files are named ("\\" on Windows).
std::string Expand(std::string text, const std::filesystem::path& dir) {
  // Joining with an empty name appends the system's separator, so the folder text ends as "{dir}/"
  // does.
  const std::string folder = (dir / "").string();
  // The search goes on at the start of the text just inserted, which ends only because a folder
  // name does not itself contain "{dir}/".
  for (size_t at = text.find("{dir}/"); at != std::string::npos; at = text.find("{dir}/", at)) {
    // 6 is the length of "{dir}/".
    text.replace(at, 6, folder);
  }
  return text;
}

// A case with an empty `error` expects success and compares `text`; with an error set, `text` is
// not looked at and the output must be empty.
struct ExpandCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // the first one is expanded
  std::string text;                                        // expected output when ok
  std::string error = {};                                  // expected error otherwise
};

class PreprocessTable : public ::testing::TestWithParam<ExpandCase> {};

// Each case gets a directory of its own and an empty definition list, so nothing defined by one
// case is seen by another.
TEST_P(PreprocessTable, ExpandsOrFailsWithItsReason) {
  const ExpandCase& c = GetParam();
  ScratchDir dir;
  for (const auto& [name, content] : c.files) dir.Write(name, content);
  DefinitionList definitions;
  PreprocessResult result = Preprocess((dir / c.files.front().first).string(), definitions);
  if (c.error.empty()) {
    EXPECT_TRUE(result.ok) << result.Message();
    EXPECT_EQ(result.text, c.text);
  } else {
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Message(), Expand(c.error, dir.path()));
    // A failure must hand back no partial text: in IncludeOfMissingFile the line "a" comes before
    // the failing include, yet the result is empty.
    EXPECT_EQ(result.text, "");
  }
}

// Some results need tracing. In DirectiveWithoutBlankBeforeEndSwallowsLines "1-->" does not close
// the directive, so A's value runs on to "more" and the last line A becomes those three lines.
// With unbalanced directives, the first ELSE turns output off and drops b, the second turns it on
// again for c, and the open IFDEF Z drops d. In IncludeCycleThroughAnotherFile the optional
// include of t.ztt is refused as a cycle and simply skipped, which leaves a and b.
const ExpandCase kExpandCases[] = {
    {"PlainSubstringReplacement",
     {{"t.ztt", "<!-- #DEFINE NAME v -->\nNAME NAMESPACE\n"}},
     "v vSPACE\n"},
    {"NoValueIsDefinedButNotSubstituted",
     {{"t.ztt", "<!-- #DEFINE X &novalue& -->\n<!-- #IFDEF X -->\nX\n<!-- #ENDIF -->\n"}},
     "X\n"},
    {"DefinitionsAreSubstitutedIntoLaterValues",
     {{"t.ztt", "<!-- #DEFINE A 1 -->\n<!-- #DEFINE B A2 -->\nB\n"}},
     "12\n"},
    {"FirstDefinitionWinsForTextAndIf",
     {{"t.ztt",
       "<!-- #DEFINE N one -->\n<!-- #DEFINE N two -->\nN\n<!-- #IF N one -->\nfirst\n"
       "<!-- #ELSE -->\nsecond\n<!-- #ENDIF -->\n"}},
     "one\nfirst\n"},
    {"TwoBlanksKeepOneInTheValue", {{"t.ztt", "<!-- #DEFINE N  v -->\n[N]\n"}}, "[ v]\n"},
    {"EmptyValueRemovesTheName", {{"t.ztt", "<!-- #DEFINE N -->\naNb\n"}}, "ab\n"},
    {"NestedConditionalInsideSkippedBlock",
     {{"t.ztt",
       "<!-- #IFDEF NOPE -->\n<!-- #IFDEF ALSO -->\na\n<!-- #ELSE -->\nb\n<!-- #ENDIF -->\n"
       "c\n<!-- #ELSE -->\nd\n<!-- #ENDIF -->\ne\n"}},
     "d\ne\n"},
    {"IfdefTakesAnyOfSeveralNames",
     {{"t.ztt", "<!-- #DEFINE B 1 -->\n<!-- #IFDEF A || B -->\nyes\n<!-- #ENDIF -->\n"}},
     "yes\n"},
    {"IfndefAndIf",
     {{"t.ztt",
       "<!-- #DEFINE M x y -->\n<!-- #IFNDEF M -->\nno\n<!-- #ENDIF -->\n"
       "<!-- #IF M x y -->\nexact\n<!-- #ENDIF -->\n<!-- #IF M x -->\nprefix\n<!-- #ENDIF -->\n"
       "<!-- #IF UNSET x -->\nunset\n<!-- #ENDIF -->\n"}},
     "exact\n"},
    {"KeywordsIgnoreCaseAndUnknownOnesAreDropped",
     {{"t.ztt", "<!-- #define K v -->\n<!-- #PRAGMA whatever -->\nK\n"}},
     "v\n"},
    {"UnbalancedElseEndifAndOpenConditionalAreTolerated",
     {{"t.ztt",
       "<!-- #ENDIF -->\na\n<!-- #ELSE -->\nb\n<!-- #ELSE -->\nc\n<!-- #IFDEF Z -->\nd\n"}},
     "a\nc\n"},
    {"DirectiveWithoutBlankBeforeEndSwallowsLines",
     {{"t.ztt", "<!-- #DEFINE A 1-->\nA\nmore -->\nA\n"}},
     "1-->\nA\nmore\n"},
    {"DirectiveNeverClosed",
     {{"t.ztt", "x\n<!-- #DEFINE A 1-->\nA\n"}},
     "",
     "{dir}/t.ztt:2: directive not closed by \" -->\" at a line end"},
    {"DirectiveOnLastLineWithoutNewline",
     {{"t.ztt", "x\n<!-- #DEFINE A 1 -->"}},
     "",
     "{dir}/t.ztt:2: directive not closed by \" -->\" at a line end"},
    {"CarriageReturnsAreDropped", {{"t.ztt", "<!-- #DEFINE A 1 -->\r\nA\r\nB\r\n"}}, "1\nB\n"},
    {"ByteOrderMarkIsSkipped", {{"t.ztt", "\xEF\xBB\xBF<!-- #DEFINE A 1 -->\nA\n"}}, "1\n"},
    {"EmptyFile", {{"t.ztt", ""}}, "", "{dir}/t.ztt: file is empty"},
    {"OnlyDirectives",
     {{"t.ztt", "<!-- #DEFINE A 1 -->\n"}},
     "",
     "{dir}/t.ztt: expands to nothing"},
    {"EmptyKeyword",
     {{"t.ztt", "a\n<!-- #  -->\n"}},
     "",
     "{dir}/t.ztt:2: directive without keyword"},
    {"MissingArgument",
     {{"t.ztt", "<!-- #INCLUDE -->\n"}},
     "",
     "{dir}/t.ztt:1: #INCLUDE without argument"},
    {"MissingConditionArgumentFailsEvenWhileSkipping",
     {{"t.ztt", "<!-- #IFDEF X -->\n<!-- #IFNDEF -->\n<!-- #ENDIF -->\n"}},
     "",
     "{dir}/t.ztt:2: #IFNDEF without argument"},
    {"SkippedDefineNeedsNoArgument",
     {{"t.ztt", "<!-- #IFDEF X -->\n<!-- #DEFINE -->\n<!-- #ENDIF -->\nok\n"}},
     "ok\n"},
    {"IncludeInsertsTextAndSharesDefinitions",
     {{"t.ztt", "<!-- #DEFINE A 1 -->\n<!-- #INCLUDE inc.xml -->\nA B\n"},
      {"inc.xml", "<!-- #DEFINE B 2 -->\ninc A\n"}},
     "inc 1\n1 2\n"},
    {"IncludeOfMissingFile",
     {{"t.ztt", "a\n<!-- #INCLUDE nope.xml -->\n"}},
     "",
     "{dir}/t.ztt:2: #INCLUDE \"nope.xml\" failed: {dir}/nope.xml: cannot open: No such file or "
     "directory"},
    {"IncludeIfExistSkipsMissingFile",
     {{"t.ztt", "a\n<!-- #INCLUDE_IFEXIST nope.xml -->\nb\n"}},
     "a\nb\n"},
    {"IncludeOfFileWithOnlyDirectives",
     {{"t.ztt", "a\n<!-- #INCLUDE d.xml -->\n"}, {"d.xml", "<!-- #DEFINE A 1 -->\n"}},
     "",
     "{dir}/t.ztt:2: #INCLUDE \"d.xml\" expands to nothing"},
    {"IncludeOfItself",
     {{"t.ztt", "a\n<!-- #INCLUDE t.ztt -->\n"}},
     "",
     "{dir}/t.ztt:2: #INCLUDE \"t.ztt\" failed: {dir}/t.ztt: is already being expanded "
     "(an include cycle)"},
    {"IncludeCycleThroughAnotherFile",
     {{"t.ztt", "a\n<!-- #INCLUDE b.xml -->\n"}, {"b.xml", "b\n<!-- #INCLUDE_IFEXIST t.ztt -->\n"}},
     "a\nb\n"},
    {"NestedIncludesResolveAgainstTheTopLevelFolder",
     {{"t.ztt", "<!-- #INCLUDE sub\\one.xml -->\n"},
      {"sub/one.xml", "one\n<!-- #INCLUDE sub/two.xml -->\n"},
      {"sub/two.xml", "two\n"}},
     "one\ntwo\n"},
    {"IncludedFailureNamesBothPlaces",
     {{"t.ztt", "<!-- #INCLUDE b.xml -->\n"}, {"b.xml", "b\n<!-- #IF -->\n"}},
     "",
     "{dir}/t.ztt:1: #INCLUDE \"b.xml\" failed: {dir}/b.xml:2: #IF without argument"},
};

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PreprocessTable, ::testing::ValuesIn(kExpandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A template names its includes, so it must not reach files outside the
// catalog folder and the tools root: their text would land in the cache.
TEST(Preprocess, IncludesStayInsideTheIncludeFolders) {
  // Two separate scratch directories: one plays the tools root with the catalog folder in it, the
  // other holds the file that must stay out of reach.
  ScratchDir tools, elsewhere;
  std::string secret = elsewhere.Write("secret.txt", "secret\n");
  tools.Write("common.xml", "common\n");
  tools.Write("Catalog/near.xml", "near\n");
  const std::string catalog = (tools / "Catalog").string();
  const std::string tools_dir = tools.path().string();
  // For `error` only empty or not matters: it picks the branch in the loop, which looks for the
  // same fixed message in every refused case.
  struct Case {
    std::string include;
    std::vector<std::string> folders;
    std::string text;   // expected expansion, or
    std::string error;  // the expected reason after the include's name
  };
  // With no folders given, the template's own folder Catalog is the limit, so near.xml is found.
  // "..\common.xml" leads to the tools root, which is allowed when that folder is listed and
  // refused when only the catalog is. The last two name the outside file by its full path and by
  // climbing two levels, the latter relying on both scratch directories having the same parent.
  std::vector<Case> cases = {
      {"#INCLUDE near.xml", {}, "near\n", ""},
      {"#INCLUDE ..\\common.xml", {catalog, tools_dir}, "common\n", ""},
      {"#INCLUDE ../common.xml", {catalog}, "", "outside"},
      {"#INCLUDE " + secret, {catalog, tools_dir}, "", "outside"},
      {"#INCLUDE ..\\..\\" + std::filesystem::path(elsewhere.path()).filename().string() +
           "\\secret.txt",
       {catalog, tools_dir},
       "",
       "outside"},
  };
  // A link inside the catalog folder to a file outside it.
  const std::string no_links = testkit::SymlinksUnavailable(tools / "Catalog");
  // Where links cannot be made, these two cases are left out and the others still run.
  if (no_links.empty()) {
    std::filesystem::create_symlink(secret, tools / "Catalog/link.xml");
    cases.push_back({"#INCLUDE link.xml", {catalog, tools_dir}, "", "outside"});
    // The optional include turns the refusal into a skip, so only the template's own line "x" is
    // left.
    cases.push_back({"#INCLUDE_IFEXIST link.xml", {catalog}, "x\n", ""});
  }
  for (const Case& c : cases) {
    // The template is written anew for each case; the "x" line after the include shows that
    // expansion went on past it.
    std::string path = tools.Write("Catalog/t.ztt", "<!-- " + c.include + " -->\nx\n");
    DefinitionList definitions;
    PreprocessResult result = Preprocess(path, definitions, nullptr, c.folders);
    if (c.error.empty()) {
      ASSERT_TRUE(result.ok) << c.include << ": " << result.Message();
      // An include that delivers text puts it before the "x" line, as in "near\nx\n"; for the
      // skipped include the expected text is already the whole output.
      EXPECT_EQ(result.text, c.text == "x\n" ? c.text : c.text + "x\n") << c.include;
    } else {
      EXPECT_FALSE(result.ok) << c.include;
      EXPECT_NE(result.Message().find(": outside the folders templates may include from ("),
                std::string::npos)
          << c.include << ": " << result.Message();
      // The reason may name the file but must not quote what is in it.
      EXPECT_EQ(result.Message().find("secret\n"), std::string::npos);
    }
  }
  // Comes after the loop, so the cases that need no link have been checked before the test is
  // marked as skipped.
  if (!no_links.empty()) GTEST_SKIP() << "the symbolic link's cases: " << no_links;
}

TEST(Preprocess, LongLineWithMultiByteCharactersComesOutUnchanged) {
  ScratchDir dir;
  std::string line;
  // Seven bytes a turn: a two-byte character, a three-byte one, a blank and x, 140,000 bytes in
  // all. As 7 does not divide any power of two, code that cut the line into blocks of such a size
  // would split characters.
  for (int i = 0; i < 20000; ++i) line += "\xC3\xA4\xE2\x82\xAC x";
  dir.Write("t.ztt", "<!-- #DEFINE Q 1 -->\n" + line + "\n");
  DefinitionList definitions;
  PreprocessResult result = Preprocess((dir / "t.ztt").string(), definitions);
  ASSERT_TRUE(result.ok) << result.Message();
  EXPECT_EQ(result.text, line + "\n");
}

TEST(Preprocess, IncludesNestedTooDeepFail) {
  ScratchDir dir;
  // f0 to f64 each include the next file, which makes 65 nested includes, one more than
  // kMaxIncludeDepth allows.
  for (int i = 0; i <= kMaxIncludeDepth; ++i) {
    dir.Write("f" + std::to_string(i) + ".xml",
              "<!-- #INCLUDE f" + std::to_string(i + 1) + ".xml -->\n");
  }
  // The last file exists, so the chain can fail only by its depth and not by a missing file.
  dir.Write("f" + std::to_string(kMaxIncludeDepth + 1) + ".xml", "end\n");
  DefinitionList definitions;
  PreprocessResult result = Preprocess((dir / "f0.xml").string(), definitions);
  EXPECT_FALSE(result.ok);
  // The 64 is written out here and has to change together with kMaxIncludeDepth.
  EXPECT_NE(result.Message().find("includes nested deeper than 64"), std::string::npos)
      << result.Message();
}

TEST(Preprocess, TextMultipliedByIncludesOrDefinitionsIsRefused) {
  ScratchDir dir;
  // Each file includes the next one twice: 2^20 includes without a cycle.
  for (int i = 0; i < 20; ++i) {
    // The chain is only 20 levels deep, well below kMaxIncludeDepth, so it is the number of
    // includes that stops the run.
    std::string next = "<!-- #INCLUDE f" + std::to_string(i + 1) + ".xml -->\n";
    dir.Write("f" + std::to_string(i) + ".xml", next + next);
  }
  dir.Write("f20.xml", "leaf\n");
  // Optional includes of itself and of a missing file, far beyond the limit.
  std::string self_includes = "a\n";
  // Each of these 40,000 includes is skipped on its own, the first kind as a cycle and the second
  // as a missing file. They still count as attempts, and passing the limit must fail the run even
  // though the directive is optional.
  for (int i = 0; i < 20000; ++i) {
    self_includes += "<!-- #INCLUDE_IFEXIST s.xml -->\n<!-- #INCLUDE_IFEXIST none -->\n";
  }
  dir.Write("s.xml", self_includes);
  // Each definition holds sixteen copies of the one before: D5 would be 1 GiB, D4 64 MiB.
  std::string defines = "<!-- #DEFINE D0 " + std::string(1024, 'x') + " -->\n";
  // Earlier definitions are substituted when a value is read, so the values really grow: D1 has 16
  // KiB, D2 256 KiB, D3 4 MiB. D4 alone would fill the whole allowance, and what was counted
  // before it takes the run over the limit.
  for (int i = 1; i <= 5; ++i) {
    std::string copies;
    for (int k = 0; k < 16; ++k) copies += "D" + std::to_string(i - 1);
    defines += "<!-- #DEFINE D" + std::to_string(i) + " " + copies + " -->\n";
  }
  dir.Write("d.xml", defines + "D5\n");
  struct Case {
    const char* file;
    std::string error;
  } cases[] = {
      {"f0.xml", "more than 10000 includes"},
      {"s.xml", "more than 10000 includes"},
      {"d.xml", "more than 64 MiB read or produced"},
  };
  for (const Case& c : cases) {
    DefinitionList definitions;
    PreprocessResult result = Preprocess((dir / c.file).string(), definitions);
    EXPECT_FALSE(result.ok) << c.file;
    // Searches for a part of the message, as the file and line of the failing directive stand
    // before the reason.
    EXPECT_NE(result.Message().find(c.error), std::string::npos) << result.Message();
  }
}

// Inputs from the fuzzer, laid out as it does: up to the first NUL byte the
// template t.ztt, after it the file b.xml beside it.
TEST(Preprocess, FuzzerFindingsFailCleanly) {
  struct Case {
    const char* seed;
    const char* error;
  } cases[] = {
      {"definition_blowup", "more than 64 MiB read or produced"},
  };
  for (const Case& c : cases) {
    // PREPROCESSOR_SEEDS_DIR has to be defined by the build as the folder that holds the seed
    // files.
    std::string input = testkit::ReadFile(std::string(PREPROCESSOR_SEEDS_DIR) + "/" + c.seed);
    ASSERT_FALSE(input.empty()) << c.seed;
    ScratchDir dir;
    size_t split = input.find('\0');
    // Without a NUL byte `split` is npos and the template gets the whole input.
    dir.Write("t.ztt", input.substr(0, split));
    // The check for npos is needed: npos + 1 wraps round to 0, and b.xml would become a copy of
    // the whole input.
    dir.Write("b.xml", split == std::string::npos ? "" : input.substr(split + 1));
    DefinitionList definitions;
    PreprocessResult result = Preprocess((dir / "t.ztt").string(), definitions);
    EXPECT_FALSE(result.ok) << c.seed;
    EXPECT_NE(result.Message().find(c.error), std::string::npos) << result.Message();
    pugi::xml_document document;
    // The loading function has to pass the failure on instead of parsing what was expanded so far.
    EXPECT_FALSE(LoadPreprocessed((dir / "t.ztt").string(), document).ok) << c.seed;
  }
}

TEST(Preprocess, DefineGlobalAlsoFillsTheGlobalList) {
  ScratchDir dir;
  dir.Write("t.ztt", "<!-- #DEFINEGLOBAL G g -->\n<!-- #DEFINE L l -->\nG L\n");
  DefinitionList definitions, globals;
  PreprocessResult result = Preprocess((dir / "t.ztt").string(), definitions, &globals);
  ASSERT_TRUE(result.ok) << result.Message();
  // Both names are replaced, so a DEFINEGLOBAL works in the file itself like a DEFINE, while the
  // plain DEFINE of L must not reach `globals`.
  EXPECT_EQ(result.text, "g l\n");
  ASSERT_EQ(globals.size(), 1u);
  EXPECT_EQ(globals[0].name, "G");
  EXPECT_EQ(globals[0].value, "g");
}

TEST(ApplyDefinitions, ReplacesInListOrderAndSearchesEarlierResults) {
  // Order decides the result. With A before B, "A B" becomes "B B" and then "c c"; with B first it
  // becomes "A c" and then "B c". Matches are taken from the left without overlap, so "AAA" gives
  // "xA". The case N to "NN" shows that the search goes on behind the inserted value; looking into
  // it again would never end.
  struct Case {
    DefinitionList definitions;
    std::string in, out;
  } cases[] = {
      {{{"A", "B"}, {"B", "c"}}, "A B", "c c"},
      {{{"B", "c"}, {"A", "B"}}, "A B", "B c"},
      {{{"AA", "x"}}, "AAA", "xA"},
      {{{"N", kNoValue}}, "N", "N"},
      {{{"N", "NN"}}, "N.N", "NN.NN"},
      {{}, "same", "same"},
  };
  for (auto& c : cases) {
    std::string text = c.in;
    ApplyDefinitions(text, c.definitions);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(LoadPreprocessed, ParsesTheExpandedTextAndReplacesTheDocument) {
  ScratchDir dir;
  dir.Write("a.ztt", "<!-- #DEFINE _PREFIX_ dev -->\n<devicetemplate id=\"_PREFIX_\"/>\n");
  dir.Write("b.ztt", "<other/>\n");
  pugi::xml_document document;
  ASSERT_TRUE(LoadPreprocessed((dir / "a.ztt").string(), document));
  EXPECT_STREQ(document.document_element().attribute("id").value(), "dev");
  ASSERT_TRUE(LoadPreprocessed((dir / "b.ztt").string(), document));
  EXPECT_STREQ(document.document_element().name(), "other");
  // Nothing from the first load may remain beside the new root element.
  EXPECT_FALSE(document.document_element().next_sibling());
}

TEST(LoadPreprocessed, ReportsWhereTheExpandedTextIsNotXml) {
  ScratchDir dir;
  dir.Write("a.ztt", "<!-- #DEFINE X 1 -->\n<a>\n<b></a>\n");
  pugi::xml_document document;
  LoadResult result = LoadPreprocessed((dir / "a.ztt").string(), document);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.Message(),
            (dir / "a.ztt").string() + ":2:6: in the expanded text: Start-end tags mismatch");
  EXPECT_EQ(result.where.line, 2);
  EXPECT_EQ(result.where.column, 6);
}

TEST(LoadPreprocessed, Utf16FileIsParsedWithoutPreprocessing) {
  ScratchDir dir;
  std::string utf16 = "\xFF\xFE";
  // Widens each character to two bytes, low byte first. This is valid UTF-16 because the
  // characters all lie below 0x100, where the byte equals the code point.
  for (unsigned char c : std::string("<!-- #DEFINE X 1 -->\n<t v=\"X\xE4\"/>\n")) {
    utf16 += static_cast<char>(c);
    utf16 += '\0';
  }
  dir.Write("u.ztt", utf16);
  pugi::xml_document document;
  LoadResult result = LoadPreprocessed((dir / "u.ztt").string(), document);
  ASSERT_TRUE(result.ok) << result.Message();
  // The X is still there although the file defines it as 1, so no directive was carried out; the
  // parser has turned the last character into UTF-8.
  EXPECT_STREQ(document.document_element().attribute("v").value(), "X\xC3\xA4");
}

// Each file is read in its own encoding: a latin-1 include inside a UTF-8
// template (its declaration dropped, as one inside a document would end
// it), and a windows-1252 template including a UTF-8 file.
TEST(LoadPreprocessed, EachFileIsReadInTheEncodingItDeclares) {
  ScratchDir dir;
  dir.Write("u.ztt",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<t>\n<!-- #INCLUDE l.xml -->\n"
            "<!-- #INCLUDE_IFEXIST w.xml -->\n</t>\n");
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows, and "e" is one.
  dir.Write("l.xml",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a v=\"Gr\xF6\xDF"
            "e\"/>\n");
  // Differs from l.xml in three ways: single quotes, the short encoding name, and an element on
  // the same line as the declaration, so that only the declaration may be dropped and not the
  // line.
  dir.Write("w.xml", "<?xml version='1.0' encoding='cp1252'?><b v=\"\x80\x84\"/>\n");
  // The value of _X_ is itself a windows-1252 byte, so definitions must be converted along with
  // the text before they are substituted next to UTF-8 from the include.
  dir.Write("w.ztt",
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!-- #DEFINE _X_ \x80 -->\n"
            "<t>\n<!-- #INCLUDE u8.xml -->\n<b v=\"_X_\x84\"/></t>\n");
  // Has no declaration and is read as UTF-8, whatever the including template declares.
  dir.Write("u8.xml", "<a v=\"Größe\"/>\n");
  // Both templates expand to a root with the same a and b elements, so one set of checks serves
  // for both.
  for (const char* file : {"u.ztt", "w.ztt"}) {
    SCOPED_TRACE(file);
    pugi::xml_document document;
    LoadResult result = LoadPreprocessed((dir / file).string(), document);
    ASSERT_TRUE(result.ok) << result.Message();
    EXPECT_STREQ(document.document_element().child("a").attribute("v").value(), "Größe");
    EXPECT_STREQ(document.document_element().child("b").attribute("v").value(), "€„");
  }
  // Lines of a converted file are counted as in the file.
  dir.Write("bad.ztt", "<?xml version=\"1.0\" encoding=\"latin1\"?>\n\xE4\n<!-- #IFDEF -->\n");
  DefinitionList definitions;
  EXPECT_EQ(Preprocess((dir / "bad.ztt").string(), definitions).Message(),
            (dir / "bad.ztt").string() + ":3: #IFDEF without argument");
  dir.Write("sjis.ztt", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<t/>\n");
  pugi::xml_document document;
  // An encoding that cannot be converted is refused at the declaration, even though the rest of
  // this file is plain ASCII.
  EXPECT_EQ(LoadPreprocessed((dir / "sjis.ztt").string(), document).Message(),
            (dir / "sjis.ztt").string() +
                ":1: encoding \"Shift_JIS\" is not supported (UTF-8, UTF-16, ISO-8859-1 and "
                "windows-1252 are)");
}

TEST(LoadPreprocessed, FailsOnMissingFileAndPreprocessingErrors) {
  ScratchDir dir;
  dir.Write("bad.ztt", "<!-- #INCLUDE nope -->\n");
  pugi::xml_document document;
  // No line number follows the file name, as the file was never opened.
  EXPECT_EQ(LoadPreprocessed((dir / "gone.ztt").string(), document).Message(),
            (dir / "gone.ztt").string() + ": cannot open: No such file or directory");
  // The message nests: the place of the include comes first, then the included file with its own
  // reason.
  EXPECT_EQ(LoadPreprocessed((dir / "bad.ztt").string(), document).Message(),
            (dir / "bad.ztt").string() + ":1: #INCLUDE \"nope\" failed: " +
                (dir / "nope").string() + ": cannot open: No such file or directory");
  // A folder given as the template must fail with a reason too, not count as an empty file.
  EXPECT_EQ(LoadPreprocessed(dir.path().string(), document).Message(),
            dir.path().string() + ": cannot open: Is a directory");
}

}  // namespace
}  // namespace devicecatalog
