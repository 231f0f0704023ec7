/*
 * Checks how ReadConversionConfig turns a configuration file, a device name and a version into
 * three texts, or into an error message that names the file. Each test writes its XML into a
 * scratch folder of its own and hands over the path, so opening, parsing and lookup run together.
 * Covered are the choice between entries and defaults, a document without settings, extreme
 * nesting and files that cannot be loaded.
 */
#include "par2ztt/conversion_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/scratch_dir.h"
#include "testing/system.h"

namespace par2ztt {
namespace {

using testkit::ScratchDir;

// The first two entries differ only in the letter case of the name, so a lookup that preferred the
// exact spelling would answer "Second" for "ABC" instead of taking the earlier entry. Spaces and
// line breaks around some texts make missing trimming show.
constexpr const char* kConfig = R"(<?xml version="1.0"?>
<root>
  <drives>
    <drive deviceName="abc" deviceVer="2.3">
      <auxdir> Aux\Abc </auxdir>
      <outputdir>
        Drives\Servo
      </outputdir>
      <createEDS>Tools/make-eds</createEDS>
    </drive>
    <drive deviceName="ABC" deviceVer="2.3">
      <auxdir>Second</auxdir><outputdir>Second</outputdir>
    </drive>
    <drive deviceName="noeds" deviceVer="1.0">
      <auxdir>AuxN</auxdir><outputdir>OutN</outputdir>
    </drive>
    <drive deviceName="partial" deviceVer="1.0"/>
  </drives>
  <defauxdir>DefAux</defauxdir>
  <defoutputdir> Drives </defoutputdir>
</root>
)";

TEST(ReadConversionConfig, FirstMatchingEntryOrDefaults) {
  ScratchDir dir;
  const std::string file = dir.Write("cfg.xml", kConfig);
  struct Case {
    std::string name, version;
    ConversionConfig expected;
  };
  // A matching entry replaces the defaults as a whole: "partial" has no children and yields three
  // empty texts, whereas "unknown" matches nothing and gets DefAux and Drives. The EDS tool has no
  // default, so it stays empty there.
  const Case cases[] = {
      // Name without regard to case, trimmed texts, "\" as separator.
      {"ABC", "2.3", {"Aux/Abc", "Drives/Servo", "Tools/make-eds"}},
      {"abc", "2.3", {"Aux/Abc", "Drives/Servo", "Tools/make-eds"}},
      // Versions are compared as texts.
      {"abc", "2.03", {"DefAux", "Drives", ""}},
      {"noeds", "1.0", {"AuxN", "OutN", ""}},
      {"partial", "1.0", {"", "", ""}},
      {"unknown", "1.0", {"DefAux", "Drives", ""}},
  };
  for (const Case& c : cases) {
    const ConversionConfigResult result = ReadConversionConfig(file, c.name, c.version);
    ASSERT_TRUE(result.ok) << result.Message();
    EXPECT_EQ(result.config.aux_dir, c.expected.aux_dir) << c.name << " " << c.version;
    EXPECT_EQ(result.config.output_dir, c.expected.output_dir) << c.name << " " << c.version;
    EXPECT_EQ(result.config.eds_tool, c.expected.eds_tool) << c.name << " " << c.version;
  }
}

TEST(ReadConversionConfig, NoDrivesAndNoDefaultsGiveEmptyTexts) {
  ScratchDir dir;
  const std::string file = dir.Write("cfg.xml", "<root/>");
  const ConversionConfigResult result = ReadConversionConfig(file, "a", "1.0");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.config.aux_dir, "");
  EXPECT_EQ(result.config.output_dir, "");
}

TEST(ReadConversionConfig, DeeplyNestedTextIsReadWhole) {
  ScratchDir dir;
  // One recursive call per level would risk running out of stack at this depth. The text before
  // the opening tags and the text inside them must join to "Drives/Deep".
  constexpr int kDepth = 100000;
  std::string nested;
  for (int i = 0; i < kDepth; ++i) nested += "<a>";
  nested += "Deep";
  for (int i = 0; i < kDepth; ++i) nested += "</a>";
  const std::string file =
      dir.Write("cfg.xml", "<root><defoutputdir>Drives/" + nested + "</defoutputdir></root>");
  const ConversionConfigResult result = ReadConversionConfig(file, "a", "1.0");
  ASSERT_TRUE(result.ok) << result.Message();
  EXPECT_EQ(result.config.output_dir, "Drives/Deep");
}

TEST(ReadConversionConfig, UnloadableFilesSayWhatAndWhere) {
  ScratchDir dir;
  const std::string malformed = dir.Write("bad.xml", "<root>\n<drives>\n</root>\n");
  const std::string wrong_root = dir.Write("other.xml", "<config/>");
  const std::string empty = dir.Write("empty.xml", "");
  const std::string two_roots = dir.Write("two.xml", "<root/>\n<root/>");
  const std::string missing = (dir.path() / "missing.xml").string();
  struct Case {
    std::string file, error;
  };
  std::vector<Case> cases = {
      {malformed, malformed + ":3:3: Start-end tags mismatch"},
      {wrong_root, wrong_root + ": document element is <config>, expected <root>"},
      {empty, empty + ":1:1: No document element found"},
      {two_roots, two_roots + ":2:1: second document element \"root\""},
      {missing, missing + ": cannot open: No such file or directory"},
  };
  // A named pipe without a writer must not stall the converter.
  const std::string no_fifo = testkit::FifoUnavailable();
  if (no_fifo.empty()) {
    const std::string pipe = (dir.path() / "pipe.xml").string();
    ASSERT_EQ(testkit::MakeFifo(pipe), "");
    cases.push_back({pipe, pipe + ": not a regular file"});
  }
  for (const Case& c : cases) {
    const ConversionConfigResult result = ReadConversionConfig(c.file, "a", "1.0");
    EXPECT_FALSE(result.ok) << c.file;
    EXPECT_EQ(result.Message(), c.error);
  }
  // Skipping comes last so that the other cases have been checked even where no pipe can be made.
  if (!no_fifo.empty()) GTEST_SKIP() << "the named pipe's case: " << no_fifo;
}

}  // namespace
}  // namespace par2ztt
