// par-info as a user runs it: results on standard output, every complaint
// on standard error with the program's name, help with exit 0.
#include <gtest/gtest.h>

#include "testing/par_files.h"
#include "testing/programs.h"
#include "testing/scratch_dir.h"

namespace pardb {
namespace {

TEST(ParInfoProgram, HelpWrongCallsAndFiles) {
  testkit::ScratchDir dir;
  const std::string good =
      dir.Write("good.par", std::string("[VER]\nDM 4 12\n") + testkit::kThreeParameters);
  const std::string bad = dir.Write("bad.par", "[VER]\nDM 4\n");
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string out_start, err_start;
  } cases[] = {
      {{"--help"}, 0, "usage: par-info FILE\n", ""},
      {{"-h"}, 0, "usage: par-info FILE\n", ""},
      {{}, 2, "", "par-info: expects one parameter file\nusage: par-info FILE\n"},
      {{good, good}, 2, "", "par-info: expects one parameter file\n"},
      {{"--bogus"}, 2, "", "par-info: unknown option --bogus\nusage: par-info FILE\n"},
      {{bad}, 1, "", "par-info: " + bad + ":2: VER: 2 fields, at least 3\n"},
      {{good}, 0, "", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{PAR_INFO};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const base::ProcessResult run = testkit::RunProgram(argv);
    EXPECT_EQ(run.exit_code, c.exit_code) << ::testing::PrintToString(c.args);
    EXPECT_TRUE(run.out.starts_with(c.out_start)) << run.out;
    EXPECT_TRUE(run.err.starts_with(c.err_start)) << run.err;
    // One failure, one stream.
    if (c.exit_code != 0) {
      EXPECT_EQ(run.out, "");
    }
  }
}

}  // namespace
}  // namespace pardb
