#pragma once
// Reads whole files, but only plain files: a folder, a named pipe or a device
// is refused before a byte is read, so reading never blocks on a pipe without
// a writer and never runs without end on a device.

#include <string>

namespace outside {

// Which file a path names (device and inode), to recognise one file reached
// under two names.
struct FileIdentity {
  unsigned long device = 0;
  unsigned long inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file `path` names (links followed); false when it
// cannot be examined.
bool GetFileIdentity(const std::string& path, FileIdentity* identity);

// Fills `bytes` with the content of `path` and, when asked, `identity` with
// the identity of the file read. On failure returns false, leaves `bytes`
// empty and sets `error` to "<path>: cannot open: <reason>" (missing, no
// access, a folder), "<path>: not a regular file" or
// "<path>: cannot read: <reason>".
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error,
                   FileIdentity* identity = nullptr);

}  // namespace outside
