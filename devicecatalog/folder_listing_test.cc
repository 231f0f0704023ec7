/*
 * Checks the folder listing against real files, folders and links in a scratch folder. The helpers
 * turn paths into UTF-8, call the two functions and report a failed call as a test failure, so the
 * tests can compare results directly. Several tests take the same file's stamp both from the
 * listing and by path, since the two must agree.
 */
#include "devicecatalog/folder_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "testing/scratch_dir.h"

namespace devicecatalog {
namespace {

namespace fs = std::filesystem;
using testkit::ScratchDir;
using Kind = FolderEntry::Kind;

// u8string yields char8_t, which does not convert to std::string, so the bytes are copied one by
// one.
std::string Utf8(const fs::path& path) {
  std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// The listing has no order, so entries are looked up by name. Without `wanted` every name is
// accepted.
std::map<std::string, FolderEntry> List(const fs::path& folder,
                                        bool (*wanted)(std::string_view) = nullptr) {
  std::vector<FolderEntry> entries;
  EXPECT_TRUE(ListFolderWithStamps(
      Utf8(folder), [&](std::string_view name) { return !wanted || wanted(name); }, &entries));
  std::map<std::string, FolderEntry> by_name;
  for (FolderEntry& entry : entries) by_name[entry.name] = std::move(entry);
  return by_name;
}

FileStamp Stamp(const fs::path& file) {
  FileStamp stamp;
  EXPECT_TRUE(StampFile(Utf8(file), &stamp)) << Utf8(file);
  return stamp;
}

TEST(FolderListing, GivesKindsNamesAndTheSameStampsAsStampFile) {
  ScratchDir dir;
  const std::string non_ascii = "Ger\xC3\xA4t \xE2\x82\xAC.xml";
  dir.Write("a.ztt", "12345");
  dir.Write("sub/inner.ztt", "");
  std::ofstream(dir.path() / std::u8string(non_ascii.begin(), non_ascii.end())) << "xy";
  std::map<std::string, FolderEntry> listed = List(dir.path());
  // The two files and "sub" itself; "inner.ztt" does not count, because a listing does not
  // descend.
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed["a.ztt"].kind, Kind::kFile);
  EXPECT_TRUE(listed["a.ztt"].stamped);
  EXPECT_EQ(listed["a.ztt"].stamp.size, 5u);
  EXPECT_EQ(listed["a.ztt"].stamp, Stamp(dir / "a.ztt"));
  EXPECT_EQ(listed["sub"].kind, Kind::kFolder);
  EXPECT_FALSE(listed["sub"].stamped);
  // Checked before the lookup below, since operator[] would quietly add an empty entry for a
  // missing name.
  ASSERT_EQ(listed.count(non_ascii), 1u) << "a name with non-ASCII characters round-trips";
  EXPECT_EQ(listed[non_ascii].stamp.size, 2u);

  std::map<std::string, FolderEntry> only_ztt =
      List(dir.path(), [](std::string_view name) { return name.ends_with(".ztt"); });
  // The filter sees names only, so it drops the folder "sub" just as it drops the .xml file.
  ASSERT_EQ(only_ztt.size(), 1u);
  EXPECT_EQ(only_ztt.begin()->first, "a.ztt");
}

TEST(FolderListing, AFileRewrittenOrReplacedGetsAnotherStamp) {
  ScratchDir dir;
  const fs::path file = dir / "a.ztt";
  dir.Write("a.ztt", "first");
  const FileStamp first = Stamp(file);
  EXPECT_EQ(Stamp(file), first) << "a file left alone keeps its stamp";

  dir.Write("a.ztt", "longer content");
  const FileStamp rewritten = Stamp(file);
  // The size goes from 5 to 14 bytes, so the stamps differ even if both writes get the same date.
  EXPECT_NE(rewritten.size, first.size);
  EXPECT_EQ(rewritten.inode, first.inode) << "rewritten in place";

  // Same size, and the date may well be the same: the identity tells the
  // new file from the old one. The old one stays, under another name, so
  // that the system cannot give its index to the new one.
  fs::rename(file, dir / "old.ztt");
  dir.Write("new.ztt", "longer content");
  fs::rename(dir / "new.ztt", file);
  const FileStamp replaced = Stamp(file);
  EXPECT_EQ(replaced.size, rewritten.size);
  EXPECT_EQ(replaced.device, rewritten.device);
  EXPECT_NE(replaced.inode, rewritten.inode);
  EXPECT_EQ(List(dir.path())["a.ztt"].stamp, replaced);
}

TEST(FolderListing, RefusesWhatIsNoFolderOrNoFile) {
  ScratchDir dir;
  dir.Write("a.ztt", "");
  dir.Write("sub/b.ztt", "");
  // Starts with one entry, so that the emptiness check below proves a failed call clears the
  // vector.
  std::vector<FolderEntry> entries{FolderEntry{}};
  const auto any = [](std::string_view) { return true; };
  EXPECT_FALSE(ListFolderWithStamps(Utf8(dir / "missing"), any, &entries));
  EXPECT_TRUE(entries.empty());
  // The path exists here but names a file, unlike the missing one above.
  EXPECT_FALSE(ListFolderWithStamps(Utf8(dir / "a.ztt"), any, &entries));
  FileStamp stamp;
  EXPECT_FALSE(StampFile(Utf8(dir / "missing"), &stamp));
  EXPECT_FALSE(StampFile(Utf8(dir / "sub"), &stamp));
}

TEST(FolderListing, ALinkSaysWhereItLeadsAndStandsForItsFile) {
  ScratchDir dir;
  dir.Write("target.ztt", "abc");
  dir.Write("sub/b.ztt", "");
  std::error_code error;
  fs::create_symlink("target.ztt", dir / "to_file", error);
  if (!error) fs::create_directory_symlink("sub", dir / "to_folder", error);
  // The second link is tried only if the first succeeded, so `error` still holds the first
  // failure. Where links cannot be made, the test is skipped, not failed.
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();

  std::map<std::string, FolderEntry> listed = List(dir.path());
  EXPECT_EQ(listed["to_file"].kind, Kind::kLink);
  // The target is the text stored in the link, not a resolved path.
  EXPECT_EQ(listed["to_file"].link_target, "target.ztt");
  EXPECT_TRUE(listed["to_file"].stamped);
  // Stamps include the inode, so equality shows the link was followed: a stamp of the link itself
  // would carry another inode.
  EXPECT_EQ(listed["to_file"].stamp, listed["target.ztt"].stamp);
  EXPECT_EQ(listed["to_folder"].kind, Kind::kLink);
  EXPECT_EQ(listed["to_folder"].link_target, "sub");
  // A link to a folder keeps its target text but gets no stamp, because what it leads to is no
  // regular file.
  EXPECT_FALSE(listed["to_folder"].stamped);
  // StampFile follows the link as well, so both ways of asking give the target's stamp.
  EXPECT_EQ(Stamp(dir / "to_file"), listed["target.ztt"].stamp);
}

}  // namespace
}  // namespace devicecatalog
