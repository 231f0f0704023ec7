#include "base/command_line.h"

#include <gtest/gtest.h>

#include "base/tool_command_line.h"

namespace base {
namespace {

TEST(ProgramName, WithoutFolderAndExeEnding) {
  const struct {
    const char* argv0;
    const char* name;
  } cases[] = {
      {"par2ztt", "par2ztt"},
      {"build/dev/par2ztt/par2ztt", "par2ztt"},
      {"/opt/tools/ConversionTools/par2zte", "par2zte"},
      {"C:\\tools\\par2zttW.EXE", "par2zttW"},
      {"./nodeaddr-sim", "nodeaddr-sim"},
      {".exe", ".exe"},  // nothing would be left of the name
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramName(c.argv0), c.name) << c.argv0;
}

TEST(AsksForHelp, LongOrShortFormAnywhere) {
  EXPECT_TRUE(AsksForHelp({"--help"}));
  EXPECT_TRUE(AsksForHelp({"a.par", "-h"}));
  EXPECT_FALSE(AsksForHelp({}));
  EXPECT_FALSE(AsksForHelp({"-help", "--h", "help", "-H"}));
}

// Arguments in the order given, words that look like negative numbers kept
// as words, the misspelt option named; nothing printed.
TEST(ParseToolArguments, ReadsInOrderAndNamesTheWrongPart) {
  const struct {
    std::vector<std::string> args;
    bool ok, help;
    std::string what, words;
  } cases[] = {
      {{"get", "-1", "--name", "x"}, true, false, "", "get -1 "},
      {{"a", "--help", "--bogus"}, true, true, "", "a "},
      {{"a", "--bogus", "b"}, false, false, "unknown option --bogus", ""},
  };
  for (const auto& c : cases) {
    CLI::App app;
    std::string name;
    std::vector<std::string> words;
    app.add_option("--name", name);
    app.add_option("words", words);
    const ToolArguments parsed = ParseToolArguments(app, c.args);
    EXPECT_EQ(parsed.ok, c.ok) << c.args[1];
    EXPECT_EQ(parsed.help, c.help) << c.args[1];
    EXPECT_EQ(parsed.what, c.what);
    std::string joined;
    for (const std::string& w : words) joined += w + " ";
    if (c.ok && !c.help) {
      EXPECT_EQ(joined, c.words);
    }
  }
}

}  // namespace
}  // namespace base
