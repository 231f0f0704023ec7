#include "base/read_file.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace base {

namespace {

// Opens `path` as a plain file; on failure fills `content` and returns false.
bool OpenPlainFile(const std::string& path, FileHandle* file, FileInfo* info,
                   FileContent* content) {
  // Opening does not wait on a named pipe without a writer; the pipe is then
  // refused like every other file that is no plain file.
  if (std::error_code ec = file->OpenForReading(path)) {
    content->Fail({path}, "cannot open: " + ec.message());
    return false;
  }
  if (std::error_code ec = file->Examine(info)) {
    content->Fail({path}, "cannot open: " + ec.message());
    return false;
  }
  if (info->kind != FileKind::kRegular) {
    content->Fail({path},
                  info->kind == FileKind::kDirectory
                      ? "cannot open: " + std::make_error_code(std::errc::is_a_directory).message()
                      : std::string("not a regular file"));
    return false;
  }
  content->identity = info->identity;
  return true;
}

// Reads until the end of the file or `limit` bytes; `expected` sizes the
// buffer at the start.
bool ReadUpTo(const std::string& path, FileHandle& file, std::size_t expected, std::size_t limit,
              FileContent* content) {
  std::string& bytes = content->bytes;
  size_t filled = 0;
  try {
    // One byte more than the file has, so that reaching its end does not
    // grow (and copy) the whole buffer.
    bytes.resize(std::min(expected + 1, limit));
    while (filled < limit) {
      if (filled == bytes.size()) {  // the file may have grown
        bytes.resize(std::min(filled + 65536, limit));
      }
      size_t got = 0;
      if (std::error_code ec = file.Read(bytes.data() + filled, bytes.size() - filled, &got)) {
        bytes.clear();
        content->Fail({path}, "cannot read: " + ec.message());
        return false;
      }
      if (got == 0) break;
      filled += got;
    }
  } catch (const std::bad_alloc&) {
    file.Close();
    bytes.clear();
    bytes.shrink_to_fit();
    content->Fail({path}, "too large to read");
    return false;
  }
  bytes.resize(filled);
  return true;
}

}  // namespace

FileContent ReadWholeFile(const std::string& path, std::uintmax_t max_bytes) {
  FileContent content;
  FileHandle file;
  FileInfo info;
  if (!OpenPlainFile(path, &file, &info, &content)) return content;
  auto too_large = [&](std::uintmax_t size) {
    content.bytes.clear();
    content.bytes.shrink_to_fit();
    content.Fail({path}, "too large: " + std::to_string(size) + " bytes, at most " +
                             std::to_string(max_bytes));
    return content;
  };
  if (info.size > max_bytes) return too_large(info.size);
  // One byte past the limit tells a file that grew beyond it while read.
  const std::size_t limit = max_bytes >= std::numeric_limits<std::size_t>::max()
                                ? std::numeric_limits<std::size_t>::max()
                                : static_cast<std::size_t>(max_bytes) + 1;
  if (!ReadUpTo(path, file, info.size, limit, &content)) return content;
  if (content.bytes.size() > max_bytes) return too_large(content.bytes.size());
  content.ok = true;
  return content;
}

FileContent ReadFileStart(const std::string& path, std::size_t count) {
  FileContent content;
  FileHandle file;
  FileInfo info;
  if (!OpenPlainFile(path, &file, &info, &content)) return content;
  content.ok = ReadUpTo(path, file, std::min(info.size, count), count, &content);
  return content;
}

}  // namespace base
