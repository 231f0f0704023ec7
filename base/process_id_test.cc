#include "base/process_id.h"

#include <gtest/gtest.h>

#include <string>

#include "base/process_runner.h"

namespace base {
namespace {

TEST(ProcessId, OnlyARunningProcessCountsAsRunning) {
  EXPECT_GT(CurrentProcessId(), 0);
  EXPECT_TRUE(ProcessIsRunning(CurrentProcessId()));
  for (int no_process : {0, -1}) EXPECT_FALSE(ProcessIsRunning(no_process)) << no_process;

  // Still held by the runner after its end (the object below lives on), the
  // ended child must count as gone all the same.
  Process child({PROCESS_PROBE, "pid"});
  const ProcessResult result = child.Wait(std::chrono::minutes(1));
  ASSERT_EQ(result.exit_code, 0) << result.error << result.err;
  const int pid = std::stoi(result.out);
  EXPECT_GT(pid, 0);
  EXPECT_NE(pid, CurrentProcessId());
  EXPECT_FALSE(ProcessIsRunning(pid));
}

}  // namespace
}  // namespace base
