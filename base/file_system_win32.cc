// The file calls on Windows: wide-character paths at the edge (our paths are
// UTF-8 or std::filesystem paths, which are UTF-16 there), share modes that
// let a replace or a delete go ahead while we read, and the identity of a
// file from its volume serial number and file index.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "base/file_system.h"
#include "base/windows_api_win32.h"

namespace base {

namespace {

std::error_code LastError() { return LastWindowsError(); }

// The handle lives in the int the header holds for a descriptor: Windows
// keeps handle values within 32 bits so that they may be truncated and
// sign-extended between 32- and 64-bit code (INVALID_HANDLE_VALUE is -1).
HANDLE AsHandle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

bool GetFileIdentity(const std::string& path, FileIdentity* identity) {
  // No access rights asked: only the attributes are read. Backup semantics
  // open folders too; reparse points (junctions, symbolic links) are
  // followed, so a folder reached through one has its target's identity.
  HANDLE file = CreateFileW(Widen(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (known) *identity = IdentityOf(info);
  return known;
}

FileHandle::~FileHandle() { Close(); }

std::error_code FileHandle::OpenForReading(const std::filesystem::path& path) {
  Close();
  // Others may read, write, rename and delete meanwhile: a reader must not
  // keep a store from replacing the file.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  fd_ = static_cast<int>(reinterpret_cast<std::intptr_t>(file));
  return {};
}

std::error_code FileHandle::CreateOrTruncate(const std::filesystem::path& path, bool follow_link) {
  Close();
  // Opened without truncating first, so that a reparse point found in place
  // of the file is refused before anything is changed.
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | (follow_link ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) {
    const std::error_code ec = LastError();
    CloseHandle(file);
    return ec;
  }
  if (!follow_link && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    CloseHandle(file);
    return std::make_error_code(std::errc::too_many_links);
  }
  if (!SetEndOfFile(file)) {
    const std::error_code ec = LastError();
    CloseHandle(file);
    return ec;
  }
  fd_ = static_cast<int>(reinterpret_cast<std::intptr_t>(file));
  return {};
}

std::error_code FileHandle::CreateNew(const std::filesystem::path& path) {
  Close();
  // Readers and the rename that later puts the file in place may proceed.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  fd_ = static_cast<int>(reinterpret_cast<std::intptr_t>(file));
  return {};
}

std::error_code FileHandle::Examine(FileInfo* info) const {
  HANDLE file = AsHandle(fd_);
  if (GetFileType(file) != FILE_TYPE_DISK) {
    info->kind = FileKind::kOther;
    info->size = 0;
    return {};
  }
  BY_HANDLE_FILE_INFORMATION status{};
  if (!GetFileInformationByHandle(file, &status)) return LastError();
  info->kind = (status.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::kDirectory
                                                                    : FileKind::kRegular;
  info->size = static_cast<std::size_t>((static_cast<std::uint64_t>(status.nFileSizeHigh) << 32) |
                                        status.nFileSizeLow);
  info->identity = IdentityOf(status);
  return {};
}

std::error_code FileHandle::Read(char* buffer, std::size_t size, std::size_t* got) {
  // One call reads at most 4 GiB - 1; the caller asks again for the rest.
  const DWORD wanted = size > 0x7fffffff ? 0x7fffffff : static_cast<DWORD>(size);
  DWORD read = 0;
  if (!ReadFile(AsHandle(fd_), buffer, wanted, &read, nullptr)) {
    if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF) {
      *got = 0;
      return {};
    }
    return LastError();
  }
  *got = read;
  return {};
}

std::error_code FileHandle::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = bytes.size() > 0x7fffffff ? 0x7fffffff : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(AsHandle(fd_), bytes.data(), piece, &written, nullptr)) return LastError();
    bytes.remove_prefix(written);
  }
  return {};
}

std::error_code FileHandle::Flush() {
  return FlushFileBuffers(AsHandle(fd_)) ? std::error_code() : LastError();
}

void FileHandle::CopyPermissionsAndOwner(const std::filesystem::path& model) {
  // Access rights come from the folder (inherited) as for every new file;
  // what a user sets per file and sees are the hidden and system marks.
  const DWORD attributes = GetFileAttributesW(model.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(AsHandle(fd_), FileBasicInfo, &basic, sizeof basic)) return;
  basic.FileAttributes |= attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  SetFileInformationByHandle(AsHandle(fd_), FileBasicInfo, &basic, sizeof basic);
}

std::error_code FileHandle::Close() {
  if (fd_ < 0) return {};
  const bool closed = CloseHandle(AsHandle(fd_)) != 0;
  fd_ = -1;
  return closed ? std::error_code() : LastError();
}

std::FILE* FileHandle::ReleaseToStream(const char* mode) {
  // Binary, so that a file written here has the same bytes as on POSIX (no
  // line ends turned into CR LF).
  const bool writing = mode[0] != 'r';
  const int descriptor = _open_osfhandle(fd_, (writing ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
  if (descriptor < 0) return nullptr;
  std::FILE* stream = _fdopen(descriptor, writing ? "wb" : "rb");
  if (!stream) {
    // The descriptor owns the handle now; giving it back is not possible.
    _close(descriptor);
    fd_ = -1;
    return nullptr;
  }
  fd_ = -1;
  return stream;
}

std::error_code CheckWritable(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    return std::make_error_code(std::errc::permission_denied);
  }
  return {};
}

std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  // One step on NTFS; write-through returns only once the rename is on disk,
  // which is what SyncFolder does on POSIX.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return {};
  }
  const DWORD error = GetLastError();
  // A file that a reader holds open (sharing deletion, as ours do) cannot be
  // renamed over, but it can be replaced: ReplaceFileW moves it out of the
  // way first. Without such a reader it fails the same as above.
  if (error == ERROR_ACCESS_DENIED) {
    if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr)) {
      return {};
    }
    // Here the old file is out of the way already and the new one still has
    // its temporary name: give it the name.
    if (GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
        MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
      return {};
    }
  }
  return WindowsError(error);
}

// Folders cannot be flushed on Windows; RenameOver wrote through already.
void SyncFolder(const std::filesystem::path&) {}

}  // namespace base
