/*
 * Lists a folder through one open descriptor and reads details of its entries relative to it, so
 * no entry path is built. The kind from readdir decides the work: a folder needs no further call,
 * a file takes one stat, and a link is read and then followed. StampOf builds the stamps for both
 * public functions, so a listed file and the same file asked for by path compare equal.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devicecatalog/folder_listing.h"

namespace devicecatalog {

namespace {

// Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005.
FileStamp StampOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

FolderEntry::Kind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FolderEntry::Kind::kFile;
  if (S_ISDIR(mode)) return FolderEntry::Kind::kFolder;
  if (S_ISLNK(mode)) return FolderEntry::Kind::kLink;
  return FolderEntry::Kind::kOther;
}

std::string LinkTarget(int folder, const char* name) {
  char buffer[4096];
  ssize_t length = ::readlinkat(folder, name, buffer, sizeof buffer);
  // readlinkat writes no terminating zero, so its return value sets the length.
  return length < 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
}

// Fills in what `entry` needs beyond its name; the kind the listing gave
// (`type`) saves the stat of folders.
void Describe(int folder, unsigned char type, FolderEntry& entry) {
  const char* name = entry.name.c_str();
  struct stat info {};
  if (type == DT_DIR) {
    entry.kind = FolderEntry::Kind::kFolder;
    return;
  }
  if (type == DT_UNKNOWN || type == DT_REG) {
    // Not following links lets an entry of unknown kind show up as a link. If the stat fails, the
    // entry stays in the listing as kOther, without a stamp.
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    entry.kind = KindOf(info.st_mode);
    if (entry.kind == FolderEntry::Kind::kFile) {
      entry.stamp = StampOf(info);
      entry.stamped = true;
    }
    // Only a link that was listed as DT_UNKNOWN goes on to the link steps below.
    if (entry.kind != FolderEntry::Kind::kLink) return;
  } else if (type != DT_LNK) {
    entry.kind = FolderEntry::Kind::kOther;
    return;
  }
  entry.kind = FolderEntry::Kind::kLink;
  entry.link_target = LinkTarget(folder, name);
  // A link to a file stands for that file's content.
  if (::fstatat(folder, name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
    entry.stamp = StampOf(info);
    entry.stamped = true;
  }
}

}  // namespace

bool ListFolderWithStamps(const std::string& folder,
                          const std::function<bool(std::string_view name)>& wanted,
                          std::vector<FolderEntry>* entries) {
  entries->clear();
  // O_DIRECTORY makes the open fail on anything but a folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // On success the stream owns `fd`: Describe may use it until closedir, which also closes it.
  DIR* listing = ::fdopendir(fd);
  if (!listing) {
    ::close(fd);
    return false;
  }
  while (const dirent* d = ::readdir(listing)) {
    std::string_view name = d->d_name;
    if (name == "." || name == ".." || !wanted(name)) continue;
    FolderEntry entry;
    // Copied, because the next readdir may overwrite `d`.
    entry.name = name;
    Describe(fd, d->d_type, entry);
    entries->push_back(std::move(entry));
  }
  ::closedir(listing);
  return true;
}

bool StampFile(const std::string& path, FileStamp* stamp) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  *stamp = StampOf(info);
  return true;
}

}  // namespace devicecatalog
