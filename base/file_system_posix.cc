/*
 * Wraps POSIX descriptor calls and turns their errno into std::error_code. A FileHandle owns at
 * most one descriptor, with -1 meaning none. The three opening methods first close what the handle
 * still holds, so one handle can serve several files in turn. Identities come from the same stat
 * fields whether a file is examined by path or through its descriptor, so the two can be compared.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/file_system.h"

namespace base {

namespace {

// Call this directly after the failed call, as a later one may overwrite errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

bool GetFileIdentity(const std::string& path, FileIdentity* identity) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  *identity = IdentityOf(info);
  return true;
}

// An error from closing is lost here; a writer that needs it calls Close() itself first.
FileHandle::~FileHandle() { Close(); }

std::error_code FileHandle::OpenForReading(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  return fd_ < 0 ? LastError() : std::error_code();
}

std::error_code FileHandle::CreateOrTruncate(const std::filesystem::path& path, bool follow_link) {
  Close();
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (!follow_link) flags |= O_NOFOLLOW;
  fd_ = ::open(path.c_str(), flags, 0666);
  return fd_ < 0 ? LastError() : std::error_code();
}

std::error_code FileHandle::CreateNew(const std::filesystem::path& path) {
  Close();
  // 0666 lets the umask decide, as for any newly created file.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return fd_ < 0 ? LastError() : std::error_code();
}

std::error_code FileHandle::Examine(FileInfo* info) const {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) return LastError();
  info->kind = S_ISREG(status.st_mode)   ? FileKind::kRegular
               : S_ISDIR(status.st_mode) ? FileKind::kDirectory
                                         : FileKind::kOther;
  info->size = static_cast<std::size_t>(status.st_size);
  info->identity = IdentityOf(status);
  return {};
}

std::error_code FileHandle::Read(char* buffer, std::size_t size, std::size_t* got) {
  for (;;) {
    ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return {};
    }
    // A signal that arrives before any data is no failure, so the read is repeated.
    if (errno != EINTR) return LastError();
  }
}

std::error_code FileHandle::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    // write may take only part: if 4 of 10 bytes went out, the next round offers the remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::error_code FileHandle::Flush() { return ::fsync(fd_) != 0 ? LastError() : std::error_code(); }

void FileHandle::CopyPermissionsAndOwner(const std::filesystem::path& model) {
  struct stat info {};
  if (::stat(model.c_str(), &info) != 0) return;
  ::fchmod(fd_, info.st_mode & 07777);
  if (::fchown(fd_, info.st_uid, info.st_gid) != 0) {
    // Not permitted for ordinary users; the file then belongs to them.
  }
}

std::error_code FileHandle::Close() {
  if (fd_ < 0) return {};
  const int result = ::close(fd_);
  // Cleared even when close failed: the number may already belong to another file, which a second
  // close would hit.
  fd_ = -1;
  return result != 0 ? LastError() : std::error_code();
}

std::FILE* FileHandle::ReleaseToStream(const char* mode) {
  std::FILE* stream = ::fdopen(fd_, mode);
  // The stream owns the descriptor from here on; forgetting it keeps the destructor from closing
  // it underneath the stream.
  if (stream) fd_ = -1;
  return stream;
}

std::error_code CheckWritable(const std::filesystem::path& path) {
  return ::access(path.c_str(), W_OK) != 0 ? LastError() : std::error_code();
}

std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) != 0 ? LastError() : std::error_code();
}

void SyncFolder(const std::filesystem::path& folder) {
  // Read access is enough to sync a folder, and O_DIRECTORY makes the open fail on anything else.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace base
