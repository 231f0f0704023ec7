// What the Windows file calls must get right beyond the shared tests: names
// outside ASCII, names that differ only in case, and replacing a file that
// others have open.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <vector>

#include "base/file_system.h"
#include "base/windows_api_win32.h"
#include "testing/scratch_dir.h"

namespace base {
namespace {

namespace fs = std::filesystem;

void Store(const fs::path& file, std::string_view bytes) {
  FileHandle handle;
  ASSERT_FALSE(handle.CreateOrTruncate(file));
  ASSERT_FALSE(handle.WriteAll(bytes));
  ASSERT_FALSE(handle.Flush());
  ASSERT_FALSE(handle.Close());
}

std::string Load(const fs::path& file) {
  FileHandle handle;
  if (handle.OpenForReading(file)) return "(cannot open)";
  std::string bytes(4096, '\0');
  std::size_t got = 0;
  if (handle.Read(bytes.data(), bytes.size(), &got)) return "(cannot read)";
  bytes.resize(got);
  return bytes;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  return names;
}

// A temporary file beside `dest` with `bytes`, as a store writes it.
fs::path Staged(const fs::path& dest, std::string_view bytes) {
  const fs::path temporary = dest.parent_path() / ".staged.tmp";
  Store(temporary, bytes);
  return temporary;
}

TEST(FileSystemWin32, NamesOutsideAsciiRoundTrip) {
  testkit::ScratchDir dir;
  const std::string name =
      "Gr\xc3\xbc\xc3\x9f"
      "e \xe2\x82\xac \xe6\x97\xa5\xf0\x9f\x98\x80.ztt";
  const fs::path file = dir.path() / fs::path(std::u8string(name.begin(), name.end()));
  Store(file, "content");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{name});
  EXPECT_EQ(Load(file), "content");
  // The narrow form of a path is UTF-8 on the way in and out.
  EXPECT_EQ(Narrow(file.wstring()), file.string());
  FileIdentity by_name, by_handle;
  ASSERT_TRUE(GetFileIdentity(file.string(), &by_name));
  FileHandle handle;
  ASSERT_FALSE(handle.OpenForReading(file));
  FileInfo info;
  ASSERT_FALSE(handle.Examine(&info));
  by_handle = info.identity;
  EXPECT_EQ(by_name, by_handle);
  EXPECT_EQ(info.kind, FileKind::kRegular);
  EXPECT_EQ(info.size, 7u);
}

TEST(FileSystemWin32, NamesDifferingInCaseAreOneFile) {
  testkit::ScratchDir dir;
  Store(dir / "ZTCatalog.xml", "old");
  FileIdentity lower, upper;
  ASSERT_TRUE(GetFileIdentity((dir / "ZTCatalog.xml").string(), &lower));
  ASSERT_TRUE(GetFileIdentity((dir / "ztcatalog.XML").string(), &upper));
  EXPECT_EQ(lower, upper);
  // Replacing under the other spelling replaces that one file.
  ASSERT_FALSE(RenameOver(Staged(dir / "ZTCatalog.XML", "new"), dir / "ZTCatalog.XML"));
  const std::vector<std::string> names = Names(dir.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(Load(dir / "ZTCatalog.xml"), "new");
}

TEST(FileSystemWin32, OurReaderDoesNotBlockAReplace) {
  testkit::ScratchDir dir;
  Store(dir / "a.ztt", "old");
  FileHandle reader;
  ASSERT_FALSE(reader.OpenForReading(dir / "a.ztt"));
  EXPECT_FALSE(RenameOver(Staged(dir / "a.ztt", "new"), dir / "a.ztt"));
  EXPECT_EQ(Load(dir / "a.ztt"), "new");
}

TEST(FileSystemWin32, FailedReplaceKeepsTheOldFile) {
  testkit::ScratchDir dir;
  Store(dir / "a.ztt", "old");
  // Another program holding the file without sharing deletion: the replace
  // fails, and the old content stays whole.
  HANDLE other = CreateFileW((dir / "a.ztt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  const fs::path staged = Staged(dir / "a.ztt", "new");
  EXPECT_EQ(RenameOver(staged, dir / "a.ztt"), std::errc::permission_denied);
  CloseHandle(other);
  EXPECT_EQ(Load(dir / "a.ztt"), "old");
  EXPECT_EQ(Load(staged), "new");
}

TEST(FileSystemWin32, NewFileMustNotExistAndFoldersAreKnown) {
  testkit::ScratchDir dir;
  Store(dir / "a.ztt", "x");
  FileHandle handle;
  EXPECT_EQ(handle.CreateNew(dir / "A.ZTT"), std::errc::file_exists);
  EXPECT_EQ(handle.OpenForReading(dir / "missing"), std::errc::no_such_file_or_directory);
  ASSERT_FALSE(handle.OpenForReading(dir.path()));
  FileInfo info;
  ASSERT_FALSE(handle.Examine(&info));
  EXPECT_EQ(info.kind, FileKind::kDirectory);
}

TEST(FileSystemWin32, ReadOnlyFileIsNotWritable) {
  testkit::ScratchDir dir;
  Store(dir / "a.ztt", "x");
  EXPECT_FALSE(CheckWritable(dir / "a.ztt"));
  SetFileAttributesW((dir / "a.ztt").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(CheckWritable(dir / "a.ztt"), std::errc::permission_denied);
  SetFileAttributesW((dir / "a.ztt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace base

namespace base {
namespace {

// A folder reached through a symbolic link has its target's identity, so a
// catalog scan enters each real folder once.
TEST(FileSystemWin32, LinkedFolderHasItsTargetsIdentity) {
  testkit::ScratchDir dir;
  fs::create_directory(dir / "real");
  const bool made = CreateSymbolicLinkW(
      (dir / "link").c_str(), (dir / "real").c_str(),
      SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  if (!made || !fs::exists(dir / "link")) {
    // Windows asks for a privilege or developer mode; Wine 8 says yes and
    // makes no link.
    GTEST_SKIP() << "no symbolic links can be made here";
  }
  FileIdentity real, link;
  ASSERT_TRUE(GetFileIdentity((dir / "real").string(), &real));
  ASSERT_TRUE(GetFileIdentity((dir / "link").string(), &link));
  EXPECT_EQ(real, link);
}

}  // namespace
}  // namespace base
