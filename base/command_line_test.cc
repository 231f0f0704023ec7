#include "base/command_line.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace base
