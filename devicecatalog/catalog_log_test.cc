/*
 * Checks the catalog log against real files in a scratch directory: the shape of the first line,
 * what a write leaves behind before, during and after an open log, and the names that Open
 * refuses. Results are read back from the file or from Open and IsOpen. Where named pipes are
 * unavailable, that case is reported as skipped only after the other refusals have been checked.
 */
#include "devicecatalog/catalog_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <vector>

#include "testing/files.h"
#include "testing/scratch_dir.h"
#include "testing/system.h"

namespace devicecatalog {
namespace {

using testkit::ReadFile;
using testkit::ScratchDir;

TEST(CatalogLog, FirstLineNamesTheTimeInEnglish) {
  std::string line = LogFirstLine();
  EXPECT_TRUE(std::regex_match(
      line,
      std::regex("Catalog logfile created: (Sun|Mon|Tues|Wednes|Thurs|Fri|Satur)day, "
                 "(January|February|March|April|May|June|July|August|September|October|"
                 "November|December) [0-3][0-9], [0-9]{4} - [0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n")))
      << line;
}

TEST(CatalogLog, WritesOnlyWhileOpenAndTruncatesOnReopen) {
  ScratchDir dir;
  std::string path = (dir / kLogFileName).string();
  CatalogLog log;
  log.Write("dropped");
  ASSERT_TRUE(log.Open(path));
  log.Write("\n> first");
  log.Close();
  log.Write("\n> dropped too");
  std::string text = ReadFile(path);
  EXPECT_TRUE(text.starts_with("Catalog logfile created: "));
  // The first newline ends the header line, the second opens the message.
  EXPECT_TRUE(text.ends_with("\n\n> first")) << text;

  ASSERT_TRUE(log.Open(path));
  log.Close();
  // The fixed text is 25 characters long. The time after it is taken from the file itself, because
  // a second call to LogFirstLine may already fall in the next second.
  EXPECT_EQ(ReadFile(path), LogFirstLine().substr(0, 25) + ReadFile(path).substr(25));
  EXPECT_EQ(ReadFile(path).find("first"), std::string::npos);
}

TEST(CatalogLog, UncreatableFileLeavesTheLogClosed) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "folder.LOG");
  // None of these is a log ("/dev/null" is a device on POSIX, a missing
  // folder on Windows).
  std::vector<std::filesystem::path> paths = {dir / "missing/folder/ZTCatalog.LOG",
                                              dir / "folder.LOG", "/dev/null"};
  // A pipe without reader must not hold the load up.
  const std::string no_fifo = testkit::FifoUnavailable();
  if (no_fifo.empty()) {
    ASSERT_EQ(testkit::MakeFifo(dir / "pipe.LOG"), "");
    paths.push_back(dir / "pipe.LOG");
  }
  for (const std::filesystem::path& path : paths) {
    CatalogLog log;
    EXPECT_FALSE(log.Open(path.string())) << path;
    EXPECT_FALSE(log.IsOpen());
    log.Write("ignored");
  }
  CatalogLog log;
  EXPECT_FALSE(log.Open(""));
  if (!no_fifo.empty()) GTEST_SKIP() << "the named pipe's case: " << no_fifo;
}

}  // namespace
}  // namespace devicecatalog
