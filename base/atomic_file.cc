#include "base/atomic_file.h"

#include <random>
#include <system_error>

#include "base/file_system.h"
#include "base/remove_on_interrupt.h"

namespace base {

namespace fs = std::filesystem;

namespace {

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
};

// Where a chain of symbolic links starting at `path` leads, the last target
// included when it does not exist yet (weakly_canonical would stop at the
// dangling link and write a plain file in its place).
bool FollowLinks(const fs::path& path, fs::path* target, std::string* error) {
  constexpr int kMaxLinks = 40;  // as the system allows when opening
  fs::path at = path;
  std::error_code ec;
  for (int hops = 0; fs::is_symlink(fs::symlink_status(at, ec)); ++hops) {
    if (hops == kMaxLinks) return SetError(error, path.string() + ": too many levels of links");
    fs::path next = fs::read_symlink(at, ec);
    if (ec) return SetError(error, path.string() + ": cannot follow the link: " + ec.message());
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  *target = at.lexically_normal();
  return true;
}

bool ResolveDestination(const fs::path& dest, LinkRule links, Destination* out,
                        std::string* error) {
  const std::string name = dest.string();
  if (dest.empty()) return SetError(error, "cannot write a file without a name");
  std::error_code ec;
  out->file = dest;
  if (links == LinkRule::kFollow && !FollowLinks(dest, &out->file, error)) return false;
  out->folder = out->file.parent_path();
  if (out->folder.empty()) out->folder = ".";

  const fs::file_status folder = fs::status(out->folder, ec);
  if (ec) return SetError(error, name + ": folder " + out->folder.string() + " does not exist");
  if (!fs::is_directory(folder)) {
    return SetError(error, name + ": " + out->folder.string() + " is not a folder");
  }
  // A link that is to be replaced counts as no file: the new file takes its
  // place with the usual permissions.
  const fs::file_status file = fs::status(out->file, ec);
  if (links == LinkRule::kReplaceLink && fs::is_symlink(fs::symlink_status(out->file, ec))) {
    ec.clear();
    return true;
  }
  if (!ec) {
    out->exists = true;
    if (fs::is_directory(file)) return SetError(error, name + ": is a folder");
    // Renaming over a read-only file would succeed; honour the protection.
    if (std::error_code denied = CheckWritable(out->file)) {
      return SetError(error, name + ": file is not writable: " + denied.message());
    }
  } else if (ec != std::errc::no_such_file_or_directory) {
    return SetError(error, name + ": " + ec.message());
  }
  return true;
}

// Creates a new empty file in the destination's folder under a name that no
// other file has (".<name>.tmp-XXXXXX").
std::error_code CreateTempFile(const Destination& dest, FileHandle* file, fs::path* tmp) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, sizeof(kChars) - 2);
  // Keep the temporary name within the file system's name length limit.
  const std::string base = dest.file.filename().string().substr(0, 200);
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "." + base + ".tmp-";
    for (int i = 0; i < 6; ++i) name += kChars[pick(random)];
    *tmp = dest.folder / name;
    ec = file->CreateNew(*tmp);
    if (ec != std::errc::file_exists) break;
  }
  return ec;
}

}  // namespace

bool WriteFileAtomically(const fs::path& dest, std::string_view bytes, std::string* error,
                         LinkRule links) {
  return WriteFileAtomically(
      dest, [bytes](const FilePieceSink& sink) { return sink(bytes); }, error, links);
}

bool WriteFileAtomically(const fs::path& dest,
                         const std::function<bool(const FilePieceSink&)>& produce,
                         std::string* error, LinkRule links) {
  Destination target;
  if (!ResolveDestination(dest, links, &target, error)) return false;
  const std::string name = dest.string();

  FileHandle file;
  fs::path tmp;
  if (std::error_code ec = CreateTempFile(target, &file, &tmp)) {
    return SetError(error, name + ": cannot create a file in folder " + target.folder.string() +
                               ": " + ec.message());
  }
  // Ctrl-C during a long write must not leave the temporary file behind.
  const RemoveOnInterrupt cleanup(tmp);
  // Keep what the replaced file had; ownership only where we may change it.
  if (target.exists) file.CopyPermissionsAndOwner(target.file);
  std::string failure;
  std::error_code write_error;
  const bool made = produce([&](std::string_view piece) {
    if (!write_error) write_error = file.WriteAll(piece);
    return !write_error;
  });
  if (write_error) {
    failure = "cannot write: " + write_error.message();
  } else if (!made) {
    failure = "the content could not be made whole";
  } else if (std::error_code ec = file.Flush()) {
    failure = "cannot flush to disk: " + ec.message();
  }
  std::error_code closed = file.Close();
  if (closed && failure.empty()) failure = "cannot write: " + closed.message();
  std::error_code ec;
  if (failure.empty()) {
    ec = RenameOver(tmp, target.file);
    if (ec) failure = "cannot replace the file: " + ec.message();
  }
  if (!failure.empty()) {
    fs::remove(tmp, ec);
    return SetError(error, name + ": " + failure);
  }
  SyncFolder(target.folder);
  return true;
}

bool CanWriteFile(const fs::path& dest, std::string* error) {
  Destination target;
  if (!ResolveDestination(dest, LinkRule::kFollow, &target, error)) return false;
  FileHandle file;
  fs::path tmp;
  if (std::error_code ec = CreateTempFile(target, &file, &tmp)) {
    return SetError(error, dest.string() + ": cannot create a file in folder " +
                               target.folder.string() + ": " + ec.message());
  }
  const RemoveOnInterrupt cleanup(tmp);
  file.Close();
  std::error_code ec;
  fs::remove(tmp, ec);
  return true;
}

}  // namespace base
