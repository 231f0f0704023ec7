// The process runner with a child of our own (testing/process_probe.cc), the
// same cases on every system: arguments arrive exactly as given, and ending
// a child, by its time limit or its handle, ends what it started.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/process_runner.h"
#include "testing/interactive_process.h"
#include "testing/scratch_dir.h"

namespace base {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

// True once `file` grows no more: the ticking grandchild has ended.
bool StopsGrowing(const fs::path& file) {
  for (int tries = 0; tries < 20; ++tries) {
    const std::uintmax_t before = SizeOf(file);
    std::this_thread::sleep_for(200ms);
    if (SizeOf(file) == before) return true;
  }
  return false;
}

TEST(ProcessRunnerChild, ArgumentsArriveExactlyAsGiven) {
  // Windows hands a child one command line that its C runtime splits again;
  // these are the cases its quoting rules make hard.
  const std::vector<std::vector<std::string>> cases = {
      {"plain"},
      {"a b", "tab\there"},
      {""},
      {"", "", "x"},
      {"it's \"quoted\""},
      {"\""},
      {"\"\""},
      {"trailing\\"},
      {"trailing blank \\"},
      {"two\\\\"},
      {"back\\\"slash quote"},
      {"\\\\server\\share\\"},
      {"C:\\Program Files\\x\\"},
      {"*", "?", "$(echo no)", "%PATH%", "a|b", "<in", ">out", "&"},
      {"ends in blank "},
  };
  for (const std::vector<std::string>& args : cases) {
    std::vector<std::string> argv = {PROCESS_PROBE, "args"};
    std::string expected;
    for (const std::string& arg : args) {
      argv.push_back(arg);
      expected += "[" + arg + "]\n";
    }
    SCOPED_TRACE(expected);
    ProcessOptions options;
    options.time_limit = 60s;
    const ProcessResult run = RunProcess(argv, options);
    EXPECT_EQ(run.exit_code, 0) << run.error;
    EXPECT_EQ(run.out, expected);
  }
}

// However the child is ended, what it started ends with it: the grandchild
// stops writing its ticks.
TEST(ProcessRunnerChild, EndingTheChildEndsWhatItStarted) {
  enum class Ending { kTimeLimit, kKill, kHandleGone };
  for (const Ending ending : {Ending::kTimeLimit, Ending::kKill, Ending::kHandleGone}) {
    SCOPED_TRACE(static_cast<int>(ending));
    testkit::ScratchDir dir;
    const fs::path ticks = dir / "ticks";
    {
      Process process({PROCESS_PROBE, "spawn-tick", ticks.string()});
      ASSERT_TRUE(process.started()) << process.start_error();
      for (auto waited = 0ms; SizeOf(ticks) == 0 && waited < 20s; waited += 20ms) {
        std::this_thread::sleep_for(20ms);
      }
      ASSERT_GT(SizeOf(ticks), 0u) << "the grandchild never ran";
      if (ending == Ending::kTimeLimit) {
        const ProcessResult run = process.Wait(200ms);
        EXPECT_TRUE(run.timed_out);
        EXPECT_FALSE(run.exited);
      } else if (ending == Ending::kKill) {
        process.Kill();
        const ProcessResult run = process.Wait(20s);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.signal, 9) << run.error;
      }
    }
    EXPECT_TRUE(StopsGrowing(ticks));
  }
}

// Ctrl+C (Ctrl+Break for a child in a group of its own on Windows) during a
// store: the guarded temporary file goes, and the child ends as interrupted.
TEST(ProcessRunnerChild, InterruptRemovesTheGuardedFile) {
  testkit::ScratchDir dir;
  const fs::path temporary = dir / ".a.ztt.tmp-abcdef";
  testkit::InteractiveProcess process({PROCESS_PROBE, "store", temporary.string()});
  ASSERT_TRUE(process.WaitForLine("ready", 20s)) << process.start_error() << process.err();
  ASSERT_TRUE(fs::exists(temporary));
  process.Interrupt();
  const ProcessResult run = process.Wait(20s);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.signal, 2) << run.error;
  EXPECT_FALSE(fs::exists(temporary));
}

}  // namespace
}  // namespace base
