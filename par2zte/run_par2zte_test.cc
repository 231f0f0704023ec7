/*
 * Runs RunPar2zte with whole argument lists and checks the exit code, the console text and the
 * configuration file left on disk. The fixture puts a template and a parameter file into a tools
 * root; Run adds the program name, checks the banner and keeps the remaining output in `said_`.
 * Each Run replaces `said_`, so a test must look at it before running again. DefaultOutputPath is
 * tested on its own, without the fixture.
 */
#include "par2zte/run_par2zte.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "testing/files.h"
#include "testing/par_files.h"
#include "testing/scripted_prompts.h"
#include "testing/tools_root_fixture.h"
#include "testing/well_formed.h"

namespace par2zte {
namespace {

using testkit::kThreeParameters;
using testkit::ReadFile;

class RunPar2zteTest : public testkit::ToolsRootTest {
 protected:
  // The base class goes first: the files below are written into the tools root it prepares.
  void SetUp() override {
    ToolsRootTest::SetUp();
    template_ = Write("Catalog/Drives/demo.ztt", "<devicetemplate/>");
    // The version record "DM 4 12" shows up as "DM 4.12" in the message that
    // FailedConversionEndsWithExitCode3 expects.
    par_ = Write("ParFiles/demo.par", std::string("[VER]\nDM 4 12\n") + kThreeParameters);
  }

  // Runs the program; returns the exit code. The banner line is checked and
  // left out of `said_`.
  int Run(std::vector<std::string> args) {
    // `args` is a copy, so the caller's list stays without the program name and args[1] there is
    // still the parameter file.
    args.insert(args.begin(), "par2zte");
    std::ostringstream out;
    const int code = RunPar2zte(args, root_.string(), out, prompt_);
    const std::string text = out.str();
    const size_t line_end = text.find('\n');
    // A day below ten may be padded with a space ("Jan  5"), hence [ 0-9] before the digit. EXPECT
    // is used because an ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(std::regex_match(
        text.substr(0, line_end),
        std::regex(
            R"(PAR2ZTE - Rel\. 1\.0 \(Build: [A-Z][a-z]{2} [ 0-9]\d \d{4} \d\d:\d\d:\d\d\))")))
        << text;
    // Without any line end, `line_end` is npos and adding 1 wraps to 0, so `said_` then holds the
    // whole text.
    said_ = text.substr(line_end + 1);
    return code;
  }

  std::string template_, par_, said_;
  testkit::ScriptedPrompts prompt_;
};

// Expected only once the parameter file has loaded; the load failures below print no such line.
constexpr char kStarted[] = "\nPAR2ZTE - Conversion started\n\n";

TEST_F(RunPar2zteTest, HelpShowsTheUsageAndSucceeds) {
  // In the last case "-h" stands where the parameter file would, yet it must still be taken as the
  // switch.
  for (const auto& args : {std::vector<std::string>{"--help"}, {"-h"}, {"a.ztt", "-h"}}) {
    EXPECT_EQ(Run(args), 0);
    EXPECT_TRUE(said_.starts_with("PAR2ZTE {ztt_path | @xml_path} file_in [file_out]\n\n"))
        << said_;
    EXPECT_NE(said_.find("VADAVURADIZA names the\ntools root"), std::string::npos);
  }
}

TEST_F(RunPar2zteTest, TooFewArgumentsShowTheUsage) {
  for (const auto& args : {std::vector<std::string>{}, {"a.ztt"}}) {
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(said_,
              "Not enough parameters.\n\nPAR2ZTE {ztt_path | @xml_path} file_in [file_out]\n\n");
  }
}

TEST_F(RunPar2zteTest, WritesNextToTheParameterFileOrToTheGivenOutput) {
  EXPECT_EQ(Run({template_, par_}), 0);
  EXPECT_EQ(said_, std::string(kStarted) +
                       "par2zte - Conversion completed.\n\npar2zte: configuration written to " +
                       (root_ / "ParFiles/demo.orx").string() + "\n");
  // The template was passed with its full path, but the configuration must name it relative to
  // Catalog.
  EXPECT_NE(ReadFile(root_ / "ParFiles/demo.orx").find("<template>Drives/demo.ztt</template>"),
            std::string::npos);

  const std::string output = (root_ / "c.xml").string();
  EXPECT_EQ(Run({template_, par_, output}), 0);
  EXPECT_NE(ReadFile(output).find("<parval ipa=\"300\">12.5</parval>"), std::string::npos);
}

// A template whose file name is no UTF-8 and holds a control character: its
// reference in the configuration is carried with U+FFFD instead, and the
// configuration stays well-formed.
TEST_F(RunPar2zteTest, TemplateNameThatIsNoUtf8KeepsTheConfigurationWellFormed) {
  // 0xFF occurs nowhere in UTF-8, while U+0001 is valid UTF-8 but forbidden in XML 1.0. Each
  // becomes one U+FFFD of its own.
  const std::string odd = Write("Catalog/Drives/t\xFF\x01.ztt", "<devicetemplate/>");
  EXPECT_EQ(Run({odd, par_}), 0) << said_;
  const std::string orx = (root_ / "ParFiles/demo.orx").string();
  EXPECT_EQ(testkit::XmlProblems(orx), "");
  EXPECT_NE(ReadFile(orx).find("<template>Drives/t\uFFFD\uFFFD.ztt</template>"), std::string::npos);
}

// The ending is cut by count and not compared with ".par": "b.parx" loses "parx" and keeps its
// dot, giving "b..orx", and "b.p" is too short to leave anything.
TEST(DefaultOutputPathTest, DropsFourCharactersAndAddsOrx) {
  // The euro case is split into two literals because a hex escape takes in every hex digit that
  // follows, and the "a" of "ar" is one.
  const struct {
    const char* par;
    const char* output;
  } cases[] = {{"dir/b.par", "dir/b.orx"},
               {"b.PAR", "b.orx"},
               {"b.parx", "b..orx"},
               {"b.p", ".orx"},
               {"", ".orx"},
               // Characters, not bytes: "ä" is two bytes, "€" three.
               {"b.p\xC3\xA4r", "b.orx"},
               {"d\xC3\xA4.par", "d\xC3\xA4.orx"},
               {"b.\xE2\x82\xAC"
                "ar",
                "b.orx"},
               {"b\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", "b.orx"},
               // Bytes that are not UTF-8 (a Latin-1 "ä") count one each.
               {"b.p\xE4r", "b.orx"},
               {"ab\xA4par", "ab.orx"}};
  for (const auto& c : cases) EXPECT_EQ(DefaultOutputPath(c.par), c.output) << c.par;
}

TEST_F(RunPar2zteTest, UnloadableParameterFileSaysWhy) {
  // The record "1 0 Speed" is the fourth line and has three fields, which is what the expected
  // reason reports.
  const std::string bad = Write("bad.par", "[VER]\nDM 4 12\n[PAR]\n1 0 Speed\n");
  const std::string missing = (root_ / "none.par").string();
  const struct {
    std::string par;
    std::string reason;
  } cases[] = {
      {bad, bad + ":4: PAR: 3 fields, at least 10"},
      {missing, missing + ": cannot open: No such file or directory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run({template_, c.par}), 2);
    EXPECT_EQ(said_, "Cannot open par file. Error 1\n\npar2zte: " + c.reason + "\n\n");
  }
  EXPECT_FALSE(std::filesystem::exists(root_ / "bad.orx"));
}

TEST_F(RunPar2zteTest, FailedConversionEndsWithExitCode3) {
  // The ending is compared with case. No demo.ZTT was written, yet the message is about the name
  // and not about a file that cannot be found.
  EXPECT_EQ(Run({(root_ / "Catalog/Drives/demo.ZTT").string(), par_}), 3);
  EXPECT_EQ(said_, std::string(kStarted) +
                       "Warning: Wrong ztt file name\n\nConversion aborted.\n\npar2zte: " + par_ +
                       " (version DM 4.12): template " + root_.string() +
                       "/Catalog/Drives/demo.ZTT: the name does not end in .ztt\n\n"
                       "conversion error.0\n\n");
  EXPECT_FALSE(std::filesystem::exists(root_ / "ParFiles/demo.orx"));
}

TEST_F(RunPar2zteTest, ParameterFileIsNeverItsOwnOutput) {
  // Dropping ".orx" and adding ".orx" gives the same path, so the default output is the input
  // itself. The second case below reaches the same clash through an explicit output.
  const std::string orx_named = Write("ParFiles/drive.orx", ReadFile(par_));
  for (const auto& args : {std::vector<std::string>{template_, orx_named},
                           std::vector<std::string>{template_, par_, par_}}) {
    const std::string before = ReadFile(args[1]);
    EXPECT_EQ(Run(args), 3);
    const std::string output = args.size() > 2 ? args[2] : orx_named;
    EXPECT_EQ(said_, std::string(kStarted) +
                         "\nError: Output file not writable.\n\npar2zte: " + output +
                         ": is the parameter file being converted\n\nconversion error.0\n\n");
    // Unchanged content shows that the clash was noticed before the file was opened for writing
    // and emptied.
    EXPECT_EQ(ReadFile(args[1]), before);
  }
}

}  // namespace
}  // namespace par2zte
