#include "outside/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace outside {

namespace {

bool Fail(const std::string& path, const std::string& reason, std::string* error) {
  *error = path + ": " + reason;
  return false;
}

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<unsigned long>(info.st_dev), static_cast<unsigned long>(info.st_ino)};
}

}  // namespace

bool GetFileIdentity(const std::string& path, FileIdentity* identity) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  *identity = IdentityOf(info);
  return true;
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error,
                   FileIdentity* identity) {
  bytes->clear();
  // O_NONBLOCK: opening a named pipe must not wait for a writer; it is then
  // refused like every other file that is no plain file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Fail(path, std::string("cannot open: ") + std::strerror(errno), error);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int code = errno;
    ::close(fd);
    return Fail(path, std::string("cannot open: ") + std::strerror(code), error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Fail(path,
                S_ISDIR(info.st_mode) ? std::string("cannot open: ") + std::strerror(EISDIR)
                                      : std::string("not a regular file"),
                error);
  }
  if (identity) *identity = IdentityOf(info);
  size_t filled = 0;
  try {
    bytes->resize(static_cast<size_t>(info.st_size));
    for (;;) {
      if (filled == bytes->size()) bytes->resize(filled + 65536);  // the file may have grown
      ssize_t got = ::read(fd, bytes->data() + filled, bytes->size() - filled);
      if (got < 0) {
        if (errno == EINTR) continue;
        int code = errno;
        ::close(fd);
        bytes->clear();
        return Fail(path, std::string("cannot read: ") + std::strerror(code), error);
      }
      if (got == 0) break;
      filled += static_cast<size_t>(got);
    }
  } catch (const std::bad_alloc&) {
    ::close(fd);
    bytes->clear();
    bytes->shrink_to_fit();
    return Fail(path, "too large to read", error);
  }
  ::close(fd);
  bytes->resize(filled);
  return true;
}

}  // namespace outside
