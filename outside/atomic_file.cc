#include "outside/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

namespace outside {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) { return std::generic_category().message(err); }

bool SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Where a file for `dest` is really written: a symbolic link is followed so
// that the link stays and its target gets the new content.
struct Destination {
  fs::path file;
  fs::path folder;
  bool exists = false;
  struct stat info {};
};

bool ResolveDestination(const fs::path& dest, Destination* out, std::string* error) {
  const std::string name = dest.string();
  if (dest.empty()) return SetError(error, "cannot write a file without a name");
  struct stat linkInfo {};
  out->file = dest;
  if (lstat(dest.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
    std::error_code ec;
    out->file = fs::weakly_canonical(dest, ec);
    if (ec) return SetError(error, name + ": cannot follow the link: " + ec.message());
  }
  out->folder = out->file.parent_path();
  if (out->folder.empty()) out->folder = ".";

  struct stat folderInfo {};
  if (stat(out->folder.c_str(), &folderInfo) != 0) {
    return SetError(error, name + ": folder " + out->folder.string() + " does not exist");
  }
  if (!S_ISDIR(folderInfo.st_mode)) {
    return SetError(error, name + ": " + out->folder.string() + " is not a folder");
  }
  if (stat(out->file.c_str(), &out->info) == 0) {
    out->exists = true;
    if (S_ISDIR(out->info.st_mode)) return SetError(error, name + ": is a folder");
    // Renaming over a read-only file would succeed; honour the protection.
    if (access(out->file.c_str(), W_OK) != 0) {
      return SetError(error, name + ": file is not writable: " + ErrnoText(errno));
    }
  } else if (errno != ENOENT) {
    return SetError(error, name + ": " + ErrnoText(errno));
  }
  return true;
}

// Creates a new empty file in the destination's folder under a name that no
// other file has (".<name>.tmp-XXXXXX"). Returns the descriptor or -1.
int CreateTempFile(const Destination& dest, fs::path* tmp, int* err) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, sizeof(kChars) - 2);
  // Keep the temporary name within the file system's name length limit.
  const std::string base = dest.file.filename().string().substr(0, 200);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "." + base + ".tmp-";
    for (int i = 0; i < 6; ++i) name += kChars[pick(random)];
    *tmp = dest.folder / name;
    // 0666 lets the umask decide, as for any newly created file.
    int fd = open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  *err = errno;
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; the file is complete either way, so a
// failure here is not reported.
void SyncFolder(const fs::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteFileAtomically(const fs::path& dest, std::string_view bytes, std::string* error) {
  Destination target;
  if (!ResolveDestination(dest, &target, error)) return false;
  const std::string name = dest.string();

  fs::path tmp;
  int err = 0;
  int fd = CreateTempFile(target, &tmp, &err);
  if (fd < 0) {
    return SetError(error, name + ": cannot create a file in folder " + target.folder.string() +
                               ": " + ErrnoText(err));
  }
  std::string failure;
  if (target.exists) {
    // Keep what the replaced file had; ownership only where we may change it.
    fchmod(fd, target.info.st_mode & 07777);
    if (fchown(fd, target.info.st_uid, target.info.st_gid) != 0) {
      // Not permitted for ordinary users; the file then belongs to them.
    }
  }
  if (!WriteAll(fd, bytes)) {
    failure = "cannot write: " + ErrnoText(errno);
  } else if (fsync(fd) != 0) {
    failure = "cannot flush to disk: " + ErrnoText(errno);
  }
  if (close(fd) != 0 && failure.empty()) failure = "cannot write: " + ErrnoText(errno);
  if (failure.empty() && rename(tmp.c_str(), target.file.c_str()) != 0) {
    failure = "cannot replace the file: " + ErrnoText(errno);
  }
  if (!failure.empty()) {
    unlink(tmp.c_str());
    return SetError(error, name + ": " + failure);
  }
  SyncFolder(target.folder);
  return true;
}

bool CanWriteFile(const fs::path& dest, std::string* error) {
  Destination target;
  if (!ResolveDestination(dest, &target, error)) return false;
  fs::path tmp;
  int err = 0;
  int fd = CreateTempFile(target, &tmp, &err);
  if (fd < 0) {
    return SetError(error, dest.string() + ": cannot create a file in folder " +
                               target.folder.string() + ": " + ErrnoText(err));
  }
  close(fd);
  unlink(tmp.c_str());
  return true;
}

}  // namespace outside
