#pragma once
// The few file calls that std::filesystem and iostreams do not offer and
// whose form differs between operating systems: opening without waiting on a
// named pipe, creating a file that must not exist yet, flushing to disk, the
// identity of a file, the caller's right to write it and renaming a file over
// another. Implemented in file_system_posix.cc and file_system_win32.cc.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace base {

// Which file a path names (device and inode; on Windows the volume serial
// number and the 64-bit file index), to recognise one file reached under two
// names.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file `path` names (links followed); false when it
// cannot be examined.
bool GetFileIdentity(const std::string& path, FileIdentity* identity);

enum class FileKind { kRegular, kDirectory, kOther };

struct FileInfo {
  FileKind kind = FileKind::kOther;
  std::size_t size = 0;
  FileIdentity identity;
};

// An open file of the operating system, closed when the handle goes. Every
// call returns the system's error, empty on success.
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens an existing file for reading. A named pipe opens at once instead of
  // waiting for a writer, so that the caller can refuse it after Examine().
  std::error_code OpenForReading(const std::filesystem::path& path);
  // Creates `path` for writing, or truncates it, without waiting for a reader
  // of a named pipe and without making a terminal the controlling one. With
  // `follow_link` false a symbolic link at `path` is refused (too_many_links),
  // so a planted link cannot make the caller write elsewhere.
  std::error_code CreateOrTruncate(const std::filesystem::path& path, bool follow_link = true);
  // Creates `path` for writing; fails with file_exists when anything has that
  // name. New files get the permissions the umask leaves.
  std::error_code CreateNew(const std::filesystem::path& path);

  std::error_code Examine(FileInfo* info) const;
  // Reads up to `size` bytes; `*got` is 0 at the end of the file.
  std::error_code Read(char* buffer, std::size_t size, std::size_t* got);
  std::error_code WriteAll(std::string_view bytes);
  // Makes what was written durable on disk.
  std::error_code Flush();
  // Gives the file the permission bits of `model` and, where the caller may,
  // its owner and group. Failures are ignored: the content is what matters.
  void CopyPermissionsAndOwner(const std::filesystem::path& model);
  std::error_code Close();
  // Hands the open file to a C stream (null on failure, the file then stays
  // with the handle); the stream closes it.
  std::FILE* ReleaseToStream(const char* mode);

 private:
  int fd_ = -1;
};

// Empty when the calling user may write the existing file `path`, else why
// not. A rename over a read-only file would succeed; callers ask first.
std::error_code CheckWritable(const std::filesystem::path& path);

// Renames `from` to `to`, replacing a file of that name in one step: a
// reader sees the old or the new file, never none.
std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes a rename in `folder` durable; best effort, as the files themselves
// are complete either way.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace base
