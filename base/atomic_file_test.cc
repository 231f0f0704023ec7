#include "base/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "base/process_id.h"
#include "testing/files.h"
#include "testing/run_in_child.h"
#include "testing/scratch_dir.h"
#include "testing/system.h"

namespace base {

namespace fs = std::filesystem;
using testkit::ChildLimits;
using testkit::ExpandDir;
using testkit::Names;
using testkit::ReadFile;
using testkit::RunInChild;
using testkit::ScratchDir;

namespace {

unsigned ModeOf(const fs::path& file) {
  return static_cast<unsigned>(fs::status(file).permissions() & fs::perms::mask);
}

// The mode as chmod sets it.
void SetMode(const fs::path& file, unsigned mode) {
  fs::permissions(file, static_cast<fs::perms>(mode));
}

TEST(WriteFileAtomically, CreatesFileWithPermissionsOfTheUmask) {
  if (const std::string why = testkit::FileModesUnavailable(); !why.empty()) GTEST_SKIP() << why;
  ScratchDir dir;
  const unsigned mask = testkit::SetUmask(022);
  const Result written = WriteFileAtomically(dir / "a.ztt", "<a/>\n");
  ASSERT_TRUE(written) << written.Message();
  testkit::SetUmask(mask);
  EXPECT_EQ(ReadFile(dir / "a.ztt"), "<a/>\n");
  EXPECT_EQ(ModeOf(dir / "a.ztt"), 0644u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.ztt"});
}

TEST(WriteFileAtomically, ReplacesFileAndKeepsItsPermissions) {
  if (const std::string why = testkit::FileModesUnavailable(); !why.empty()) GTEST_SKIP() << why;
  ScratchDir dir;
  dir.Write("a.ztt", "old content that is longer than the new one");
  SetMode(dir / "a.ztt", 0640);
  const Result written = WriteFileAtomically(dir / "a.ztt", "new");
  ASSERT_TRUE(written) << written.Message();
  EXPECT_EQ(ReadFile(dir / "a.ztt"), "new");
  EXPECT_EQ(ModeOf(dir / "a.ztt"), 0640u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.ztt"});
}

// A link the user names is followed (also to a file not yet there); a link
// in place of a program's own file is replaced and its target left alone.
TEST(WriteFileAtomically, LinksAreFollowedOrReplacedAsAsked) {
  if (const std::string why = testkit::SymlinksUnavailable(ScratchDir().path()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  struct Case {
    const char* name;
    bool target_exists;
    LinkRule rule;
    bool link_stays;
    const char* target;  // the target's content afterwards ("" when absent)
  } cases[] = {
      {"followed to an existing file", true, LinkRule::kFollow, true, "new"},
      {"followed to a file not yet there", false, LinkRule::kFollow, true, "new"},
      {"replaced, existing target untouched", true, LinkRule::kReplaceLink, false, "old"},
      {"replaced, missing target not made", false, LinkRule::kReplaceLink, false, ""},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    fs::create_directory(dir / "real");
    if (c.target_exists) dir.Write("real/a.xml", "old");
    fs::create_symlink("real/a.xml", dir / "link.xml");
    const Result written = WriteFileAtomically(dir / "link.xml", "new", c.rule);
    ASSERT_TRUE(written) << c.name << written.Message();
    EXPECT_EQ(fs::is_symlink(dir / "link.xml"), c.link_stays) << c.name;
    EXPECT_EQ(ReadFile(dir / "link.xml"), "new") << c.name;
    EXPECT_EQ(fs::exists(dir / "real" / "a.xml"), *c.target != 0) << c.name;
    if (*c.target) {
      EXPECT_EQ(ReadFile(dir / "real" / "a.xml"), c.target) << c.name;
    }
    EXPECT_EQ(Names(dir / "real").size(), *c.target ? 1u : 0u) << c.name;
  }
}

TEST(WriteFileAtomically, EmptyContentGivesEmptyFile) {
  ScratchDir dir;
  const Result written = WriteFileAtomically(dir / "empty", "");
  ASSERT_TRUE(written) << written.Message();
  EXPECT_TRUE(fs::is_regular_file(dir / "empty"));
  EXPECT_EQ(fs::file_size(dir / "empty"), 0u);
}

// Each case prepares the scratch folder; the write must fail with the given
// text, leave an existing file as it was and leave no temporary file.
struct FailureCase {
  const char* what;
  const char* dest;  // relative to the scratch folder
  std::function<void(const ScratchDir&)> prepare;
  ChildLimits limits;
  const char* error;  // "DIR" stands for the scratch folder
};

TEST(WriteFileAtomically, FailuresChangeNothing) {
  const std::vector<FailureCase> cases = {
      {"missing folder",
       "missing/a.ztt",
       [](const ScratchDir&) {},
       {},
       "DIR/missing/a.ztt: folder DIR/missing does not exist"},
      {"folder in the way of the file",
       "sub",
       [](const ScratchDir& d) { fs::create_directory(d / "sub"); },
       {},
       "DIR/sub: is a folder"},
      {"file where the folder should be",
       "plain/a.ztt",
       [](const ScratchDir& d) { d.Write("plain", "x"); },
       {},
       "DIR/plain/a.ztt: DIR/plain is not a folder"},
      {"read-only folder, new file",
       "ro/a.ztt",
       [](const ScratchDir& d) {
         fs::create_directory(d / "ro");
         SetMode(d / "ro", 0555);
       },
       {.unprivileged = true},
       "DIR/ro/a.ztt: cannot create a file in folder DIR/ro: Permission denied"},
      {"read-only folder, existing file",
       "ro/a.ztt",
       [](const ScratchDir& d) {
         fs::create_directory(d / "ro");
         d.Write("ro/a.ztt", "previous");
         SetMode(d / "ro" / "a.ztt", 0666);
         SetMode(d / "ro", 0555);
       },
       {.unprivileged = true},
       "DIR/ro/a.ztt: cannot create a file in folder DIR/ro: Permission denied"},
      {"read-only file in a writable folder",
       "rw/a.ztt",
       [](const ScratchDir& d) {
         fs::create_directory(d / "rw");
         SetMode(d / "rw", 0777);
         d.Write("rw/a.ztt", "previous");
         SetMode(d / "rw" / "a.ztt", 0444);
       },
       {.unprivileged = true},
       "DIR/rw/a.ztt: file is not writable: Permission denied"},
      {"disk full half-way",
       "a.ztt",
       [](const ScratchDir& d) { d.Write("a.ztt", "previous"); },
       {.max_file_size = 100},
       "DIR/a.ztt: cannot write: File too large"},
  };
  const std::string bytes(4096, 'x');
  // Without a child (Windows) the cases that need its limits are skipped.
  const std::string no_child = testkit::RunInChildUnavailable();
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    const bool limited = c.limits.unprivileged || c.limits.max_file_size >= 0;
    if (!no_child.empty() && limited) continue;
    ScratchDir dir;
    c.prepare(dir);
    const fs::path dest = dir / c.dest;
    const bool existed = fs::is_regular_file(dest);
    const bool folder_exists = fs::is_directory(dest.parent_path());
    const auto before = folder_exists ? Names(dest.parent_path()) : std::vector<std::string>{};
    const auto write = [&] {
      const Result written = WriteFileAtomically(dest, bytes);
      return written ? std::string("written") : written.Message();
    };
    const std::string error = no_child.empty() ? RunInChild(c.limits, write) : write();
    EXPECT_EQ(error, ExpandDir(c.error, dir.path()));
    if (existed) {
      EXPECT_EQ(ReadFile(dest), "previous");
    }
    if (folder_exists) {
      EXPECT_EQ(Names(dest.parent_path()), before);
    }
  }
  if (!no_child.empty()) GTEST_SKIP() << "the read-only and disk full cases: " << no_child;
}

TEST(CanWriteFile, AnswersWithoutTouchingAnExistingFile) {
  ScratchDir dir;
  dir.Write("keep.orx", "previous");
  SetMode(dir / "keep.orx", 0644);
  const auto time_before = fs::last_write_time(dir / "keep.orx");
  EXPECT_TRUE(CanWriteFile(dir / "keep.orx")) << CanWriteFile(dir / "keep.orx").Message();
  EXPECT_TRUE(CanWriteFile(dir / "new.orx")) << CanWriteFile(dir / "new.orx").Message();
  EXPECT_EQ(ReadFile(dir / "keep.orx"), "previous");
  EXPECT_EQ(fs::last_write_time(dir / "keep.orx"), time_before);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"keep.orx"});
}

// Ctrl-C or a termination request half-way through a large store: the
// process still dies of the signal, the old file is untouched and no
// temporary file stays behind.
TEST(WriteFileAtomically, InterruptedStoreLeavesNoTemporaryFile) {
  if (const std::string why = testkit::RunInChildUnavailable(); !why.empty()) GTEST_SKIP() << why;
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    ScratchDir dir;
    dir.Write("big.ztt", "old content");
    const std::string outcome = RunInChild({}, [&] {
      const std::string piece(1 << 20, 'x');
      int written = 0;
      WriteFileAtomically(dir / "big.ztt", [&](const FilePieceSink& sink) {
        while (sink(piece)) {
          if (++written == 8) std::raise(signal);
        }
        return true;
      });
      return std::string("not interrupted");
    });
    EXPECT_EQ(outcome, "child failed: killed by signal " + std::to_string(signal));
    EXPECT_EQ(ReadFile(dir / "big.ztt"), "old content");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"big.ztt"});
  }
}

// A store killed outright (kill -9) leaves its temporary file, named with
// the writer's process id. The next store into the folder removes the
// temporary files whose writer is gone, and nothing else: a writer still
// running keeps its file, and names we do not make stay.
TEST(WriteFileAtomically, NextStoreRemovesTemporaryFilesOfKilledStores) {
  if (const std::string why = testkit::RunInChildUnavailable(); !why.empty()) GTEST_SKIP() << why;
  ScratchDir dir;
  dir.Write("a.ztt", "old");
  const std::string outcome = RunInChild({}, [&] {
    WriteFileAtomically(dir / "a.ztt", [&](const FilePieceSink& sink) {
      sink("partial");
      dir.Write("writer", std::to_string(CurrentProcessId()));
      testkit::KillThisProcess();
      return true;
    });
    return std::string("not killed");
  });
  ASSERT_EQ(outcome, "child failed: killed by signal 9");
  const std::string dead = ReadFile(dir / "writer");
  ASSERT_FALSE(ProcessIsRunning(std::stoi(dead)));
  const std::string leftover = ".a.ztt.tmp-" + dead + "-";
  std::vector<std::string> names = Names(dir.path());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].substr(0, leftover.size()), leftover);
  EXPECT_EQ(names[0].size(), leftover.size() + 6);

  const std::string removed[] = {".b.ztt.tmp-" + dead + "-Ab12cd"};
  const std::string kept[] = {
      ".a.ztt.tmp-1-Ab12cd",                 // its writer (init) runs
      ".a.ztt.tmp-Ab12cd",                   // no writer named
      ".a.ztt.tmp-" + dead + "-Ab12c",       // not our random part
      ".a.ztt.tmp-" + dead + "-Ab12cd.bak",  // more after it
      "a.ztt.tmp-" + dead + "-Ab12cd",       // not hidden
      ".a.ztt.tmp-" + dead + "x-Ab12cd",     // not a process id
  };
  for (const std::string& name : removed) dir.Write(name, "left");
  for (const std::string& name : kept) dir.Write(name, "keep");
  fs::create_directory(dir / (".c.tmp-" + dead + "-Ab12cd"));  // a folder is no file of ours

  const Result written = WriteFileAtomically(dir / "a.ztt", "new");
  ASSERT_TRUE(written) << written.Message();
  EXPECT_EQ(ReadFile(dir / "a.ztt"), "new");
  std::vector<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert(expected.end(), {".c.tmp-" + dead + "-Ab12cd", "a.ztt", "writer"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.path()), expected);
}

TEST(CanWriteFile, RefusesWhatWriteWouldRefuse) {
  ScratchDir dir;
  fs::create_directory(dir / "ro");
  dir.Write("ro/a.orx", "previous");
  SetMode(dir / "ro", 0555);
  dir.Write("locked.orx", "previous");
  SetMode(dir / "locked.orx", 0444);
  // What the folder without write access refuses is shown by an
  // unprivileged child; without one (Windows) those cases are skipped.
  const std::string no_child = testkit::RunInChildUnavailable();
  const struct {
    std::string dest, expected;
    bool by_the_folders_mode;
  } cases[] = {
      {"missing/a.orx", "DIR/missing/a.orx: folder DIR/missing does not exist", false},
      {"ro/a.orx", "DIR/ro/a.orx: file is not writable: Permission denied", true},
      {"ro/b.orx", "DIR/ro/b.orx: cannot create a file in folder DIR/ro: Permission denied", true},
      {"locked.orx", "DIR/locked.orx: file is not writable: Permission denied", false},
      {"ro", "DIR/ro: is a folder", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dest);
    if (!no_child.empty() && c.by_the_folders_mode) continue;
    const auto check = [&] {
      const Result writable = CanWriteFile(dir / c.dest);
      return writable ? std::string("writable") : writable.Message();
    };
    const std::string error =
        no_child.empty() ? RunInChild({.unprivileged = true}, check) : check();
    EXPECT_EQ(error, ExpandDir(c.expected, dir.path()));
  }
  EXPECT_EQ(ReadFile(dir / "ro" / "a.orx"), "previous");
  EXPECT_EQ(Names(dir / "ro"), std::vector<std::string>{"a.orx"});
  if (!no_child.empty()) GTEST_SKIP() << "the read-only folder's cases: " << no_child;
}

TEST(CanWriteFile, EmptyNameIsAnError) {
  EXPECT_EQ(CanWriteFile("").Message(), "cannot write a file without a name");
  EXPECT_EQ(WriteFileAtomically("", "x").Message(), "cannot write a file without a name");
}

}  // namespace

}  // namespace base
