/*
 * Lets RunProcess start small programs from a scratch directory and checks the return value and
 * the message, for normal ends and for failures.
 */
#include "par2ztt/run_process.h"

#include <gtest/gtest.h>

#include "par2ztt/test_support.h"

namespace par2ztt {
namespace {

using testing::ReadFile;
using testing::ScratchDir;

TEST(RunProcess, ArgumentsReachTheProgramUnchangedAndItsExitCodeComesBack) {
  ScratchDir dir;
  const std::string tool = dir.WriteStandIn("tool", 7);
  // A shell would split or expand the blanks, quotes, `$(...)` and `*`. The final empty string
  // must arrive too: it is the last, empty line of the .args file.
  const std::vector<std::string> argv = {tool, "a b", "it's \"quoted\"", "$(echo no)", "*", ""};
  std::string error;
  EXPECT_EQ(RunProcess(argv, &error), 7);
  EXPECT_EQ(error, "");
  EXPECT_EQ(ReadFile(tool + ".args"), "a b\nit's \"quoted\"\n$(echo no)\n*\n\n");
}

TEST(RunProcess, FailuresGiveMinusOneAndSayWhy) {
  ScratchDir dir;
  const std::string notExecutable = dir.Write("plain", "#!/bin/sh\nexit 0\n");
  // The script kills itself, so it starts normally but ends without an exit code.
  const std::string killed = dir.WriteStandIn("killed", 0, "kill -9 $$");
  const std::string missing = (dir.path() / "missing").string();
  struct Case {
    std::string program, error;
  };
  const Case cases[] = {
      {missing, missing + ": cannot start: No such file or directory"},
      {notExecutable, notExecutable + ": cannot start: Permission denied"},
      {killed, killed + ": ended by signal 9"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(RunProcess({c.program}, &error), -1);
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_EQ(RunProcess({}, &error), -1);
  EXPECT_EQ(error, "no program given");
}

}  // namespace
}  // namespace par2ztt
