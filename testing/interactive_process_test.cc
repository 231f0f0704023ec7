// Talking with a running child: real /bin/sh scripts.
#include "testing/interactive_process.h"

#include <gtest/gtest.h>

#include "testing/programs.h"

namespace testkit {
namespace {

using namespace std::chrono_literals;

TEST(InteractiveProcess, EndingAHandleEndsTheProgramWithItsChildren) {
  for (const bool kill_first : {false, true}) {
    SCOPED_TRACE(kill_first ? "Kill()" : "handle destroyed");
    std::string grandchild;
    {
      // The shell starts sleep in the background, prints its process id and stays in wait, so
      // parent and grandchild are both running when the handle goes or Kill is called.
      InteractiveProcess process(Shell("sleep 30 & echo $!; wait"));
      grandchild = process.FirstLine(10s);
      ASSERT_FALSE(grandchild.empty());
      if (kill_first) {
        process.Kill();
        const base::ProcessResult run = process.Wait(10s);
        // Signal 9 is SIGKILL; timed_out must stay false, as the end came from Kill and not from a
        // time limit.
        EXPECT_EQ(run.signal, 9);
        EXPECT_FALSE(run.timed_out);
      }
    }
    // Checked after the inner scope, so the destructor has run in both rounds.
    EXPECT_TRUE(ProcessEnded(grandchild));
  }
}

TEST(InteractiveProcess, StreamingWaitsForLinesAndTakesInput) {
  InteractiveOptions options;
  options.typed_input = true;
  // The final exec puts sleep in the shell's place, so the interrupt ends a program that has no
  // handler of its own.
  InteractiveProcess process(Shell("echo ready; read a; echo \"got $a\"; read b; echo \"then $b\"; "
                                   "exec sleep 30"),
                             options);
  ASSERT_TRUE(process.started()) << process.start_error();
  EXPECT_EQ(process.FirstLine(10s), "ready");
  EXPECT_FALSE(process.WaitForLine("got", 200ms));  // a part of a line is not the line
  process.WriteInput("one\n");
  EXPECT_TRUE(process.WaitForLine("got one", 10s));
  // The shell's read returns only at a line end, so the two writes must arrive joined as "two".
  process.WriteInput("tw");
  process.WriteInput("o\n");
  EXPECT_TRUE(process.WaitForLine("then two", 10s));
  process.Interrupt();
  const base::ProcessResult run = process.Wait(10s);
  // 130 is 128 + 2, the shell convention for a program ended by SIGINT.
  EXPECT_EQ(run.exit_code, 130);
  EXPECT_EQ(run.signal, 2);
  EXPECT_EQ(process.out_lines(), (std::vector<std::string>{"ready", "got one", "then two"}));
}

TEST(InteractiveProcess, WaitingForALineEndsWithTheOutput) {
  InteractiveProcess process(Shell("echo partial; exit 3"));
  // The script ends at once, so the wait can give up at the end of the output, well before its
  // limit.
  EXPECT_FALSE(process.WaitForLine("never", 10s));
  EXPECT_EQ(process.Wait(10s).exit_code, 3);
  EXPECT_EQ(process.Wait().exit_code, 3);  // waiting again gives the same result

  InteractiveProcess silent(Shell("exit 0"));
  EXPECT_EQ(silent.FirstLine(10s), "");
}

TEST(InteractiveProcess, ClosedInputEndsAReadingProgram) {
  InteractiveOptions options;
  options.typed_input = true;
  InteractiveProcess process(Shell("cat; echo done"), options);
  process.WriteInput("text\n");
  // cat copies until its input ends, so "done" appears only if closing really reaches the child.
  process.CloseInput();
  process.WriteInput("ignored after closing\n");
  const base::ProcessResult run = process.Wait(10s);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "text\ndone\n");
}

}  // namespace
}  // namespace testkit
