#include <windows.h>
#include <winioctl.h>

#include <cstring>

#include "base/windows_api_win32.h"
#include "devicecatalog/folder_listing.h"

namespace devicecatalog {

namespace {

using base::Narrow;
using base::Widen;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// FILETIME counts 100 ns steps from 1601; the stamps count nanoseconds from
// 1970, as on POSIX.
constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;

std::int64_t Nanoseconds(std::int64_t ticks) { return (ticks - kTicksFrom1601To1970) * 100; }

std::uint64_t Join(DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; }

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (ok()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// No access rights beyond the attributes; backup semantics open folders too.
HANDLE OpenForAttributes(const std::wstring& path, DWORD access, DWORD flags) {
  return CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// The stamp of the regular file `path` leads to (reparse points followed);
// false for a folder or what cannot be opened.
bool StampOfPath(const std::wstring& path, FileStamp* stamp) {
  Handle file(OpenForAttributes(path, 0, 0));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.ok() || !GetFileInformationByHandle(file.get(), &info)) return false;
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return false;
  *stamp = {Join(info.nFileSizeHigh, info.nFileSizeLow),
            Nanoseconds(static_cast<std::int64_t>(
                Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime))),
            info.dwVolumeSerialNumber, Join(info.nFileIndexHigh, info.nFileIndexLow)};
  return true;
}

bool IsLinkTag(DWORD tag) {
  return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT;
}

// What a symbolic link or junction says: the name it shows (its print name),
// else the name the system resolves. The reparse data begins with the tag,
// two sizes and then, for both kinds, offset and length (in bytes) of the
// substitute and the print name inside the path buffer; a symbolic link has
// four bytes of flags before that buffer.
std::string LinkTarget(const std::wstring& path) {
  Handle link(OpenForAttributes(path, FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT));
  if (!link.ok()) return {};
  alignas(ULONG) unsigned char data[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
  DWORD got = 0;
  if (!DeviceIoControl(link.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data, sizeof data, &got,
                       nullptr) ||
      got < 16) {
    return {};
  }
  ULONG tag;
  std::memcpy(&tag, data, sizeof tag);
  USHORT names[4];  // substitute offset, length, print offset, length
  std::memcpy(names, data + 8, sizeof names);
  const std::size_t buffer = tag == IO_REPARSE_TAG_SYMLINK ? 20 : 16;
  const bool has_print = names[3] != 0;
  const std::size_t offset = buffer + (has_print ? names[2] : names[0]);
  const std::size_t length = has_print ? names[3] : names[1];
  if (!IsLinkTag(tag) || offset + length > got) return {};
  std::wstring target(length / sizeof(wchar_t), L'\0');
  std::memcpy(target.data(), data + offset, target.size() * sizeof(wchar_t));
  return Narrow(target);
}

// Fills in the kind and stamp of one listed entry. Files are stamped from
// the listing itself; only links cost calls of their own.
void Describe(const std::wstring& folder, const FILE_ID_BOTH_DIR_INFO& info, DWORD volume,
              FolderEntry& entry) {
  const DWORD attributes = info.FileAttributes;
  // For a reparse point the listing gives its tag in place of the size of
  // extended attributes.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkTag(info.EaSize)) {
    const std::wstring path = folder + L'\\' + Widen(entry.name);
    entry.kind = FolderEntry::Kind::kLink;
    entry.link_target = LinkTarget(path);
    // A link to a file stands for that file's content.
    entry.stamped = StampOfPath(path, &entry.stamp);
    return;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    entry.kind = FolderEntry::Kind::kFolder;
    return;
  }
  if (attributes & FILE_ATTRIBUTE_DEVICE) return;  // kOther
  entry.kind = FolderEntry::Kind::kFile;
  entry.stamp = {static_cast<std::uint64_t>(info.EndOfFile.QuadPart),
                 Nanoseconds(info.LastWriteTime.QuadPart), volume,
                 static_cast<std::uint64_t>(info.FileId.QuadPart)};
  entry.stamped = true;
}

}  // namespace

bool ListFolderWithStamps(const std::string& folder,
                          const std::function<bool(std::string_view name)>& wanted,
                          std::vector<FolderEntry>* entries) {
  entries->clear();
  const std::wstring path = Widen(folder.empty() ? "." : folder);
  // The folder's handle lists names, dates, sizes and file indexes in a few
  // calls for the whole folder; its volume serial number is that of every
  // file listed (another volume mounted below it is a reparse point).
  Handle listing(OpenForAttributes(path, FILE_LIST_DIRECTORY, 0));
  BY_HANDLE_FILE_INFORMATION folder_info{};
  if (!listing.ok() || !GetFileInformationByHandle(listing.get(), &folder_info) ||
      !(folder_info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  alignas(LONGLONG) unsigned char buffer[64 * 1024];
  while (
      GetFileInformationByHandleEx(listing.get(), FileIdBothDirectoryInfo, buffer, sizeof buffer)) {
    for (std::size_t at = 0;;) {
      const auto& info = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + at);
      std::string name = Narrow({info.FileName, info.FileNameLength / sizeof(wchar_t)});
      if (name != "." && name != ".." && wanted(name)) {
        FolderEntry entry;
        entry.name = std::move(name);
        Describe(path, info, folder_info.dwVolumeSerialNumber, entry);
        entries->push_back(std::move(entry));
      }
      if (info.NextEntryOffset == 0) break;
      at += info.NextEntryOffset;
    }
  }
  if (GetLastError() == ERROR_NO_MORE_FILES) return true;
  entries->clear();
  return false;
}

bool StampFile(const std::string& path, FileStamp* stamp) {
  return StampOfPath(Widen(path), stamp);
}

}  // namespace devicecatalog
