#pragma once
// Reads whole files, but only plain files: a folder, a named pipe or a device
// is refused before a byte is read, so reading never blocks on a pipe without
// a writer and never runs without end on a device.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "base/file_system.h"
#include "base/result.h"

namespace base {

inline constexpr std::uintmax_t kNoSizeLimit = std::numeric_limits<std::uintmax_t>::max();

// What was read, and from which file. On failure `bytes` is empty and the
// problem's place is the path: "<path>: cannot open: <reason>" (missing, no
// access, a folder), "<path>: not a regular file", "<path>: cannot read:
// <reason>", "<path>: too large to read" (out of memory) or, for a file
// larger than the caller allows, "<path>: too large: <n> bytes, at most <m>".
struct FileContent : Result {
  std::string bytes;
  FileIdentity identity;
};

// The whole content of `path`. A file of more than `max_bytes` is refused
// before a byte is read.
FileContent ReadWholeFile(const std::string& path, std::uintmax_t max_bytes = kNoSizeLimit);

// The first `count` bytes of `path` (all of a shorter file), with the same
// checks: enough to tell what kind of file it is without reading it whole.
FileContent ReadFileStart(const std::string& path, std::size_t count);

}  // namespace base
