#include "base/atomic_file.h"

#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include "base/file_system.h"
#include "base/process_id.h"
#include "base/remove_on_interrupt.h"

namespace base {

namespace fs = std::filesystem;

namespace {

// Fills `result` with what went wrong at `dest`; false, for returning.
bool Refuse(Result* result, const fs::path& dest, std::string what) {
  result->Fail({dest.string()}, std::move(what));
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
bool FollowLinks(const fs::path& path, fs::path* target, Result* result) {
  constexpr int kMaxLinks = 40;  // as the system allows when opening
  fs::path at = path;
  std::error_code ec;
  for (int hops = 0; fs::is_symlink(fs::symlink_status(at, ec)); ++hops) {
    if (hops == kMaxLinks) return Refuse(result, path, "too many levels of links");
    fs::path next = fs::read_symlink(at, ec);
    if (ec) return Refuse(result, path, "cannot follow the link: " + ec.message());
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  *target = at.lexically_normal();
  return true;
}

bool ResolveDestination(const fs::path& dest, LinkRule links, Destination* out, Result* result) {
  if (dest.empty()) return Refuse(result, dest, "cannot write a file without a name");
  std::error_code ec;
  out->file = dest;
  if (links == LinkRule::kFollow && !FollowLinks(dest, &out->file, result)) return false;
  out->folder = out->file.parent_path();
  if (out->folder.empty()) out->folder = ".";

  const fs::file_status folder = fs::status(out->folder, ec);
  if (ec) return Refuse(result, dest, "folder " + out->folder.string() + " does not exist");
  if (!fs::is_directory(folder)) {
    return Refuse(result, dest, out->folder.string() + " is not a folder");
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
    if (fs::is_directory(file)) return Refuse(result, dest, "is a folder");
    // Renaming over a read-only file would succeed; honour the protection.
    if (std::error_code denied = CheckWritable(out->file)) {
      return Refuse(result, dest, "file is not writable: " + denied.message());
    }
  } else if (ec != std::errc::no_such_file_or_directory) {
    return Refuse(result, dest, ec.message());
  }
  return true;
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempRandomLength = 6;

// The process that made a temporary file of ours, named
// ".<name>.tmp-<pid>-XXXXXX"; 0 for any other name.
int TempFileWriter(const std::string& name) {
  const std::size_t mark = name.rfind(kTempMark);
  if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) return 0;
  const std::size_t digits = mark + kTempMark.size();
  const std::size_t dash = name.find('-', digits);
  if (dash == std::string::npos || dash == digits || dash - digits > 9) return 0;
  if (name.size() - dash - 1 != kTempRandomLength) return 0;
  // Plain ASCII tests: the locale must not decide what is ours.
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  int pid = 0;
  for (std::size_t i = digits; i < dash; ++i) {
    if (!is_digit(name[i])) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  for (std::size_t i = dash + 1; i < name.size(); ++i) {
    if (!is_digit(name[i]) && !is_letter(name[i])) return 0;
  }
  return pid;
}

// A store killed before its rename leaves its temporary file behind, and
// nothing else ever removes it. The first store of a process into a folder
// removes the ones whose writer is gone; a writer still running (or one we
// cannot tell) keeps its file, and so does every name not made by us.
void RemoveLeftoverTempFiles(const fs::path& folder) {
  static std::mutex mutex;
  static std::set<fs::path> cleaned;
  {
    std::lock_guard lock(mutex);
    if (!cleaned.insert(folder).second) return;
  }
  const int self = CurrentProcessId();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const int writer = TempFileWriter(it->path().filename().string());
    if (writer == 0 || writer == self || ProcessIsRunning(writer)) continue;
    std::error_code kind_error;
    if (!it->is_regular_file(kind_error) || it->is_symlink(kind_error)) continue;
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

// Creates a new empty file in the destination's folder under a name that no
// other file has (".<name>.tmp-<pid>-XXXXXX"); false, with the refusal in
// `result`, when none can be made there.
bool CreateTempFile(const Destination& dest, const fs::path& asked, FileHandle* file,
                    fs::path* tmp, Result* result) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, sizeof(kChars) - 2);
  // Keep the temporary name within the file system's name length limit.
  const std::string base = dest.file.filename().string().substr(0, 200);
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name =
        "." + base + std::string(kTempMark) + std::to_string(CurrentProcessId()) + "-";
    for (std::size_t i = 0; i < kTempRandomLength; ++i) name += kChars[pick(random)];
    *tmp = dest.folder / name;
    ec = file->CreateNew(*tmp);
    if (ec != std::errc::file_exists) break;
  }
  if (!ec) return true;
  return Refuse(result, asked,
                "cannot create a file in folder " + dest.folder.string() + ": " + ec.message());
}

}  // namespace

Result WriteFileAtomically(const fs::path& dest, std::string_view bytes, LinkRule links) {
  return WriteFileAtomically(
      dest, [bytes](const FilePieceSink& sink) { return sink(bytes); }, links);
}

Result WriteFileAtomically(const fs::path& dest,
                           const std::function<bool(const FilePieceSink&)>& produce,
                           LinkRule links) {
  Result result;
  Destination target;
  if (!ResolveDestination(dest, links, &target, &result)) return result;
  RemoveLeftoverTempFiles(target.folder);

  FileHandle file;
  fs::path tmp;
  if (!CreateTempFile(target, dest, &file, &tmp, &result)) return result;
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
    Refuse(&result, dest, failure);
    return result;
  }
  SyncFolder(target.folder);
  result.ok = true;
  return result;
}

Result CanWriteFile(const fs::path& dest) {
  Result result;
  Destination target;
  if (!ResolveDestination(dest, LinkRule::kFollow, &target, &result)) return result;
  FileHandle file;
  fs::path tmp;
  if (!CreateTempFile(target, dest, &file, &tmp, &result)) return result;
  const RemoveOnInterrupt cleanup(tmp);
  file.Close();
  std::error_code ec;
  fs::remove(tmp, ec);
  result.ok = true;
  return result;
}

}  // namespace base
