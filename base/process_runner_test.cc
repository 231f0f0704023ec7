// The process runner with real children: small /bin/sh scripts.
#include "base/process_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "testing/files.h"
#include "testing/programs.h"

namespace base {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using testkit::ProcessEnded;
using testkit::Shell;

// Caps a run at 60 s, so a child that hangs fails its test instead of blocking the whole suite.
// Any limit already in the options is overwritten.
ProcessOptions Limited(ProcessOptions options = {}) {
  options.time_limit = 60s;
  return options;
}

TEST(ProcessRunner, ArgumentsReachTheProgramUnchanged) {
  // Each value is one that a second pass through a shell would split, expand or lose. The script
  // prints one argument per line, so the empty one must show as a blank line, and the last stays a
  // backslash and an n because %s does not interpret escapes.
  const std::vector<std::string> args = {"a b", "it's \"quoted\"", "$(echo no)", "*", "", "\\n"};
  const ProcessResult run =
      RunProcess(Shell("for a in \"$@\"; do printf '%s\\n' \"$a\"; done", args), Limited());
  EXPECT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.out, "a b\nit's \"quoted\"\n$(echo no)\n*\n\n\\n\n");
}

TEST(ProcessRunner, HowTheProgramEndedIsReported) {
  // A file that exists but has no execute permission, to tell "Permission denied" apart from a
  // missing file.
  const std::string not_executable = (testkit::SourceDir() / "README.md").string();
  struct Case {
    std::vector<std::string> argv;
    bool started, exited;
    int exit_code, signal;
    std::string error;
  };
  // A signal is reported as 128 plus its number, so signal 9 gives 137 and signal 15 gives 143,
  // with exited false. A program that never started gives -1, which the exit 255 case shows is
  // kept apart from a real exit code.
  const Case cases[] = {
      {Shell("exit 0"), true, true, 0, 0, ""},
      {Shell("exit 7"), true, true, 7, 0, ""},
      {Shell("exit 255"), true, true, 255, 0, ""},
      {Shell("kill -9 $$"), true, false, 137, 9, "/bin/sh: ended by signal 9"},
      {Shell("kill -TERM $$"), true, false, 143, 15, "/bin/sh: ended by signal 15"},
      {{"/nonexistent/program", "x"},
       false,
       false,
       -1,
       0,
       "/nonexistent/program: cannot start: No such file or directory"},
      {{not_executable}, false, false, -1, 0, not_executable + ": cannot start: Permission denied"},
      {{}, false, false, -1, 0, "no program given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv.empty() ? "(none)" : c.argv.back());
    const ProcessResult run = RunProcess(c.argv, Limited());
    EXPECT_EQ(run.started, c.started);
    EXPECT_EQ(run.exited, c.exited);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.signal, c.signal);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.error, c.error);
  }
}

TEST(ProcessRunner, TimeLimitEndsTheProgramWithItsChildren) {
  ProcessOptions options;
  // Far shorter than the 30 s sleep, so the limit must strike while both the shell and its
  // background child are alive.
  options.time_limit = 300ms;
  // The grandchild's number comes first; the script then waits for it.
  const ProcessResult run = RunProcess(Shell("sleep 30 & echo $!; wait"), options);
  EXPECT_TRUE(run.timed_out);
  EXPECT_FALSE(run.exited);
  // Unlike a child that was killed by a signal, one stopped by the limit gets no 128-based code.
  EXPECT_EQ(run.exit_code, -1);
  EXPECT_EQ(run.error, "/bin/sh: still running after 300 ms");
  const std::string grandchild = run.out.substr(0, run.out.find('\n'));
  ASSERT_FALSE(grandchild.empty());
  EXPECT_TRUE(ProcessEnded(grandchild));
}

TEST(ProcessRunner, LargeInputAndOutputOnBothStreamsDoNotDeadlock) {
  std::string input;
  // About 3 MB, far more than a pipe holds, so writing all input before reading any output would
  // block both sides. The numbered lines make a lost or reordered piece visible.
  for (int i = 0; input.size() < 3'000'000; ++i) input += "line " + std::to_string(i) + "\n";
  ProcessOptions options = Limited();
  options.input_mode = InputMode::kText;
  options.input = input;
  // Writes everything it reads to both streams while we are still feeding it.
  const ProcessResult run = RunProcess(Shell("tee /dev/stderr"), options);
  EXPECT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.out.size(), input.size());
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
  EXPECT_TRUE(run.out == input);
  EXPECT_TRUE(run.err == input);
}

TEST(ProcessRunner, InputModes) {
  struct Case {
    const char* name;
    InputMode mode;
    std::string input;
    std::string out;
  };
  // The shell's read stops at the first line end, so "no" never shows up. Without a line end it
  // still stores "yes" when the input ends. With kNone the input text must be ignored.
  const Case cases[] = {
      {"none: a question meets the end of input", InputMode::kNone, "unused", "[]\n"},
      {"text", InputMode::kText, "yes\nno\n", "[yes]\n"},
      {"text without a line end", InputMode::kText, "yes", "[yes]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessOptions options = Limited();
    options.input_mode = c.mode;
    options.input = c.input;
    const ProcessResult run = RunProcess(Shell("read answer; echo \"[$answer]\""), options);
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(ProcessRunner, OutputModes) {
  const std::string script = "echo one; echo two >&2; echo three";
  ProcessOptions options = Limited();
  ProcessResult run = RunProcess(Shell(script), options);
  EXPECT_EQ(run.out, "one\nthree\n");
  EXPECT_EQ(run.err, "two\n");
  // With one shared stream the order of writing is kept, so "two" lands between the others and err
  // stays empty.
  options.output_mode = OutputMode::kMerged;
  run = RunProcess(Shell(script), options);
  EXPECT_EQ(run.out, "one\ntwo\nthree\n");
  EXPECT_EQ(run.err, "");
}

TEST(ProcessRunner, EnvironmentChangesAndWorkingFolder) {
  // Resolved first, because the temporary folder may be reached through a symbolic link and pwd
  // could then print another path.
  const fs::path folder = fs::canonical(fs::temp_directory_path());
  ProcessOptions options = Limited();
  // The value holds an equals sign of its own, which must survive; nullopt removes the variable.
  options.environment = {{"DT_RUNNER_ADDED", "a b=c"}, {"HOME", std::nullopt}};
  options.working_folder = folder.string();
  const ProcessResult run =
      RunProcess(Shell("printf '%s|%s|%s|%s\\n' \"$DT_RUNNER_ADDED\" \"${HOME-unset}\" \"$(pwd)\" "
                       "\"${DT_SOURCE_DIR-unset}\""),
                 options);
  // If HOME were missing here too, "unset" in the output would prove nothing about the removal.
  ASSERT_NE(std::getenv("HOME"), nullptr);
  const char* source = std::getenv("DT_SOURCE_DIR");
  EXPECT_EQ(run.out, "a b=c|unset|" + folder.string() + "|" + (source ? source : "unset") + "\n")
      << run.error;

  options.working_folder = "/nonexistent/folder";
  const ProcessResult refused = RunProcess(Shell("true"), options);
  EXPECT_FALSE(refused.started);
  EXPECT_EQ(refused.error,
            "/bin/sh: cannot start in /nonexistent/folder: No such file or directory");
}

TEST(ProcessRunner, InputToAProgramThatDoesNotReadIsDropped) {
  ProcessOptions options = Limited();
  options.input_mode = InputMode::kText;
  // Too much for a pipe to hold, so the write is still under way when the script closes its input.
  // That failure must neither end the test program nor spoil the child's result.
  options.input = std::string(1'000'000, 'x');
  const ProcessResult run = RunProcess(Shell("exec 0<&-; echo bye"), options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "bye\n");
}

}  // namespace
}  // namespace base
