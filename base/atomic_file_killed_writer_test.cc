// A store killed outright, on both systems: its writer cannot remove its
// temporary file, so the next store into the folder does, once the writer's
// process is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "testing/files.h"
#include "testing/interactive_process.h"
#include "testing/scratch_dir.h"

namespace base {
namespace {

using testkit::Names;

TEST(WriteFileAtomically, NextStoreRemovesTheTemporaryFileOfAKilledWriter) {
  testkit::ScratchDir dir;
  dir.Write("a.ztt", "old");
  testkit::InteractiveProcess writer({PROCESS_PROBE, "atomic-store", (dir / "a.ztt").string()});
  ASSERT_TRUE(writer.WaitForLine("ready", std::chrono::seconds(30))) << writer.err();
  ASSERT_EQ(Names(dir.path()).size(), 2u) << "the store's temporary file is there";
  writer.Kill();
  writer.Wait(std::chrono::seconds(30));
  std::vector<std::string> names = Names(dir.path());
  ASSERT_EQ(names.size(), 2u) << "a killed writer leaves its temporary file";
  EXPECT_EQ(testkit::ReadFile(dir / "a.ztt"), "old");

  const Result written = WriteFileAtomically(dir / "b.ztt", "new");
  ASSERT_TRUE(written) << written.Message();
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.ztt", "b.ztt"}));
  EXPECT_EQ(testkit::ReadFile(dir / "a.ztt"), "old");
}

}  // namespace
}  // namespace base
