#include "testing/scratch_dir.h"

#include <gtest/gtest.h>

#include "base/process_runner.h"
#include "testing/files.h"

namespace testkit {
namespace {

namespace fs = std::filesystem;

TEST(ScratchDir, EachIsFreshAndGoesWithEverythingInIt) {
  fs::path first, second;
  {
    ScratchDir a;
    ScratchDir b;
    first = a.path();
    second = b.path();
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_empty(first));
    EXPECT_EQ(ReadFile(a.Write("x/y/z.txt", "text")), "text");
    // A folder a test took every right away from, with a file in it.
    a.Write("locked/inner/file", "");
    // The inner folder is locked first: without the execute right on "locked", an unprivileged
    // user could no longer reach it.
    fs::permissions(a / "locked/inner", fs::perms::none);
    fs::permissions(a / "locked", fs::perms::owner_read);
    EXPECT_EQ(Names(first), (std::vector<std::string>{"locked", "x"}));
  }
  // Both destructors have run at the brace above, so the locked folders must have been unlocked
  // and emptied by now.
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

TEST(ScratchDir, StandInRecordsItsArgumentsAndExits) {
  ScratchDir dir;
  const std::string tool = dir.WriteStandIn("bin/tool", 3, "echo extra > \"$0.extra\"");
  const base::ProcessResult run = base::RunProcess({tool, "a b", ""});
  EXPECT_EQ(run.exit_code, 3) << run.error;
  // Each argument ends in a newline: "a b" stays one line and the empty argument leaves a blank
  // one.
  EXPECT_EQ(ReadFile(tool + ".args"), "a b\n\n");
  EXPECT_EQ(ReadFile(tool + ".extra"), "extra\n");
}

TEST(Files, ExpandDirReplacesEveryMarker) {
  // The replacement itself contains the marker, which shows that inserted text is not expanded
  // again.
  EXPECT_EQ(ExpandDir("DIR/a: DIR", "/t/DIR"), (fs::path("/t/DIR") / "a").string() + ": /t/DIR");
  EXPECT_EQ(ReadFile("/nonexistent/file"), "");
}

}  // namespace
}  // namespace testkit
