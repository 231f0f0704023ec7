#pragma once
// Reads whole files, but only plain files: a folder, a named pipe or a device
// is refused before a byte is read, so reading never blocks on a pipe without
// a writer and never runs without end on a device.

#include <string>

#include "base/file_system.h"

namespace base {

// Fills `bytes` with the content of `path` and, when asked, `identity` with
// the identity of the file read. On failure returns false, leaves `bytes`
// empty and sets `error` to "<path>: cannot open: <reason>" (missing, no
// access, a folder), "<path>: not a regular file" or
// "<path>: cannot read: <reason>".
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error,
                   FileIdentity* identity = nullptr);

}  // namespace base
