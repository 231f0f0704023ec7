// par-info as a user runs it: results on standard output, every complaint
// on standard error with the program's name, help with exit 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "outside/text_db.h"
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

// Parameter files far larger than any drive's are refused before they are
// read whole: a file that starts as no text at its first bytes, one above the
// size bound at its size. Sparse files keep the test fast; the memory cap
// shows that the file was not read whole (it would not fit).
TEST(ParInfoProgram, HugeFilesAreRefusedWithoutReadingThem) {
  testkit::ScratchDir dir;
  const std::string binary = (dir / "binary.par").string();
  std::filesystem::resize_file(dir.Write("binary.par", ""), std::uintmax_t{2} << 30);
  const std::string text = dir.Write("text.par", "[VER]\nDM 4 12\n" + std::string(8192, '\n'));
  const std::uintmax_t too_large = outside::kMaxTextDbFileBytes + 1;
  std::filesystem::resize_file(text, too_large);
  const struct {
    std::string file, err;
  } cases[] = {
      {binary, "par-info: " + binary + ":1: NUL byte, not a text file\n"},
      {text, "par-info: " + text + ": too large: " + std::to_string(too_large) +
                 " bytes, at most 268435456\n"},
  };
  for (const auto& c : cases) {
    const base::ProcessResult run = testkit::RunProgramWithMemoryCap({PAR_INFO, c.file}, 64);
    EXPECT_EQ(run.exit_code, 1) << c.file;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

// Running out of memory while loading is a message and exit code 3, not an
// abort by an exception nobody caught.
TEST(ParInfoProgram, OutOfMemoryIsReported) {
  if (!testkit::OutOfMemoryThrows()) GTEST_SKIP() << "SKIPPED, out of memory aborts in this build";
  testkit::ScratchDir dir;
  std::ostringstream par;
  par << "[VER]\nDM 4 12\n[PAR]\n";
  for (int i = 1; i <= 50000; ++i) par << i << " 0 P" << i << " 2 1 2 1 0 rpm \"\"\n";
  const std::string file = dir.Write("many.par", par.str());
  const base::ProcessResult run = testkit::RunProgramWithMemoryCap({PAR_INFO, file}, 8);
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_EQ(run.err, "par-info: " + file + ": out of memory\n");
}

}  // namespace
}  // namespace pardb
