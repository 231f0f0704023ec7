/*
 * Checks how CPath splits, completes and relates paths, with tables of inputs and expected parts.
 * The expected values are the POSIX ones: "/" as native separator and no drive, even for
 * "C:\Tools\x.par". Most cases are plain text work; the folder flag needs a real directory, made
 * in a scratch folder, and the tests for full paths compare with the current directory of the test
 * run.
 */
#include "outside/path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/scratch_dir.h"

namespace outside {

namespace fs = std::filesystem;

namespace {

// One row: a text and the parts it must give. The drive has no column, since it is empty
// throughout.
struct SplitCase {
  const char* input;
  const char* path;
  const char* file_name;
  const char* ext;
  const char* path_name;
};

TEST(CPath, SplitsPathsWithEitherSeparator) {
  // Among the edge cases, "name." has the extension ".", ".profile" and ".." have none, a dot in a
  // folder name does not count, and ".." parts stay while "." parts go.
  const SplitCase cases[] = {
      {"/tools/Catalog/sub/drive.ztt", "/tools/Catalog/sub/", "drive.ztt", ".ztt",
       "/tools/Catalog/sub/drive.ztt"},
      {"\\tools\\Catalog\\sub\\drive.ztt", "/tools/Catalog/sub/", "drive.ztt", ".ztt",
       "/tools/Catalog/sub/drive.ztt"},
      {"tools\\Catalog/mixed.par", "tools/Catalog/", "mixed.par", ".par",
       "tools/Catalog/mixed.par"},
      {"drive.par", "", "drive.par", ".par", "drive.par"},
      {"/drive.par", "/", "drive.par", ".par", "/drive.par"},
      {"a.b.c", "", "a.b.c", ".c", "a.b.c"},
      {"noext", "", "noext", "", "noext"},
      {"dir/.profile", "dir/", ".profile", "", "dir/.profile"},
      {"dir/name.", "dir/", "name.", ".", "dir/name."},
      {"dir.d/name", "dir.d/", "name", "", "dir.d/name"},
      {"/root//Catalog\\\\\\x.ztt", "/root/Catalog/", "x.ztt", ".ztt", "/root/Catalog/x.ztt"},
      {"./a/./b.par", "a/", "b.par", ".par", "a/b.par"},
      {"a/../b.par", "a/../", "b.par", ".par", "a/../b.par"},
      {"dir/..", "dir/", "..", "", "dir/.."},
      {"out/", "out/", "", "", "out/"},
      {"C:\\Tools\\x.par", "C:/Tools/", "x.par", ".par", "C:/Tools/x.par"},
      {"/", "/", "", "", "/"},
      {"", "", "", "", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.input);
    CPath path(c.input);
    EXPECT_EQ(path.Drive(), "");
    EXPECT_EQ(path.Path(), c.path);
    EXPECT_EQ(path.FileName(), c.file_name);
    EXPECT_EQ(path.Ext(), c.ext);
    EXPECT_EQ(path.PathName(), c.path_name);
    // Equal to the folder part because the drive in front of it is empty.
    EXPECT_EQ(path.DrivePath(), c.path);
  }
}

TEST(CPath, FolderFlagTakesAnExistingDirectoryAsFolder) {
  testkit::ScratchDir dir;
  // The dot in the folder's name lets the two readings differ: as a folder it has no extension, as
  // a name it has ".d".
  fs::create_directory(dir / "out.d");
  const std::string out = (dir / "out.d").string();

  CPath as_folder(out, true, false);
  EXPECT_EQ(as_folder.Path(), out + "/");
  EXPECT_EQ(as_folder.FileName(), "");
  EXPECT_EQ(as_folder.Ext(), "");
  // PathName() stays without the separator that Path() had to add.
  EXPECT_EQ(as_folder.PathName(), out);

  CPath as_name(out, false, false);
  EXPECT_EQ(as_name.Path(), dir.path().string() + "/");
  EXPECT_EQ(as_name.FileName(), "out.d");
  EXPECT_EQ(as_name.Ext(), ".d");

  // A file, or a name that does not exist, stays a file name.
  CPath missing((dir / "new.ztt").string(), true, false);
  EXPECT_EQ(missing.FileName(), "new.ztt");
  EXPECT_EQ(missing.Ext(), ".ztt");
}

TEST(CPath, AbsoluteFlagCompletesRelativePaths) {
  const std::string cwd = fs::current_path().string();
  EXPECT_EQ(CPath("sub\\drive.par", false, true).PathName(), cwd + "/sub/drive.par");
  // The "." part is dropped after the current directory has been put in front, so no "/./"
  // remains.
  EXPECT_EQ(CPath("./drive.par", false, true).Path(), cwd + "/");
  EXPECT_EQ(CPath("/abs/drive.par", false, true).PathName(), "/abs/drive.par");
  // Nothing to complete: the constructor returns before it looks at the current directory.
  EXPECT_EQ(CPath("", false, true).PathName(), "");
}

// Paths typed on the command line: on POSIX only "/" separates; a backslash
// is a character of the name.
TEST(CPath, NativePathsKeepBackslashesInNames) {
  const std::string cwd = fs::current_path().string();
  // A backslash counts as part of the name here, so "v1.2\name" has the extension ".2\name", and
  // "out\" is a file name rather than a folder.
  const SplitCase cases[] = {
      {"my\\drive.par", "", "my\\drive.par", ".par", "my\\drive.par"},
      {"/tools/a\\b/x.ztt", "/tools/a\\b/", "x.ztt", ".ztt", "/tools/a\\b/x.ztt"},
      {"dir/v1.2\\name", "dir/", "v1.2\\name", ".2\\name", "dir/v1.2\\name"},
      {"\\lead.par", "", "\\lead.par", ".par", "\\lead.par"},
      {"out\\", "", "out\\", "", "out\\"},
      {"//a//b\\\\c", "/a/", "b\\\\c", "", "/a/b\\\\c"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.input);
    const CPath path = CPath::Native(c.input);
    EXPECT_EQ(path.Path(), c.path);
    EXPECT_EQ(path.FileName(), c.file_name);
    EXPECT_EQ(path.Ext(), c.ext);
    EXPECT_EQ(path.PathName(), c.path_name);
  }
  // Completing the path must not turn the backslash into a separator either.
  EXPECT_EQ(CPath::Native("my\\drive.par", false, true).PathName(), cwd + "/my\\drive.par");
  // The last character is no separator, so the folder flag depends on the file system, where no
  // directory of this name is expected.
  EXPECT_EQ(CPath::Native("\\x\\", true, true).FileName(), "\\x\\");
}

TEST(CPath, BasedPathIsRelativeToTheBaseFolder) {
  // Must outlive the table below, which holds a pointer into this string.
  const std::string cwd = fs::current_path().string();
  // One ".." is needed for each folder of the base that the path does not share: one for
  // "/tools/Other", two for "/elsewhere". The base folder itself gives ".", and an empty base
  // gives the path unchanged. In the "sub" row both sides are relative and are compared as they
  // stand.
  const struct {
    const char* path;
    const char* base;
    std::string expected;
  } cases[] = {
      {"/tools/Catalog/sub/a.ztt", "/tools/Catalog/", "sub/a.ztt"},
      {"/tools/Catalog/sub/a.ztt", "/tools/Catalog", "sub/a.ztt"},
      {"/tools/Catalog/sub/a.ztt", "\\tools\\Catalog\\", "sub/a.ztt"},
      {"\\tools\\Catalog\\a.ztt", "/tools//Catalog/", "a.ztt"},
      {"/tools/Catalog/../Catalog/sub/a.ztt", "/tools/Catalog/", "sub/a.ztt"},
      {"/tools/Other/a.ztt", "/tools/Catalog/", "../Other/a.ztt"},
      {"/elsewhere/a.ztt", "/tools/Catalog/", "../../elsewhere/a.ztt"},
      {"/tools/Catalog/", "/tools/Catalog/", "."},
      {"sub/a.ztt", cwd.c_str(), "sub/a.ztt"},
      {"sub/a.ztt", "sub", "a.ztt"},
      {"/x/a.ztt", "", "/x/a.ztt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " based on " + c.base);
    EXPECT_EQ(CPath(c.path).BasedPath(c.base), c.expected);
  }
  // Relative path, absolute base: the path is completed first, and relative to the root it is the
  // full path without its leading "/".
  EXPECT_EQ(CPath("a.ztt").BasedPath("/"), cwd.substr(1) + "/a.ztt");
}

}  // namespace

}  // namespace outside
