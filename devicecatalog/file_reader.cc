/*
 * Loads a file into a string once the opened descriptor proves to be a regular file. Type,
 * identity and starting size come from that descriptor, so they describe the file being read even
 * if the path is replaced meanwhile.
 */
#include "devicecatalog/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace devicecatalog {

namespace {

bool Fail(const std::string& path, const char* reason, std::string& error) {
  error = path + ": " + reason;
  return false;
}

}  // namespace

bool GetFileIdentity(const std::string& path, FileIdentity& identity) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  identity = {static_cast<unsigned long>(info.st_dev), info.st_ino};
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& data, std::string& error,
                   FileIdentity* identity) {
  data.clear();
  // O_NONBLOCK: opening a named pipe must not wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Fail(path, std::strerror(errno), error);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // close may change errno, so the code is saved first.
    int code = errno;
    ::close(fd);
    return Fail(path, std::strerror(code), error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Fail(path, "not a regular file", error);
  }
  if (identity) *identity = {static_cast<unsigned long>(info.st_dev), info.st_ino};
  // The reported size is just a starting point. A full buffer grows before the next read, since
  // asking for zero bytes would look like the end of the file; the final resize trims the unused
  // tail.
  data.resize(static_cast<size_t>(info.st_size));
  size_t filled = 0;
  for (;;) {
    if (filled == data.size()) data.resize(filled + 4096);  // the file may have grown
    ssize_t got = ::read(fd, data.data() + filled, data.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      data.clear();
      return Fail(path, std::strerror(code), error);
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  ::close(fd);
  data.resize(filled);
  return true;
}

}  // namespace devicecatalog
