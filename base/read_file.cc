#include "base/read_file.h"

#include <new>
#include <system_error>

namespace base {

namespace {

bool Fail(const std::string& path, const std::string& reason, std::string* error) {
  *error = path + ": " + reason;
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error,
                   FileIdentity* identity) {
  bytes->clear();
  // Opening does not wait on a named pipe without a writer; the pipe is then
  // refused like every other file that is no plain file.
  FileHandle file;
  if (std::error_code ec = file.OpenForReading(path)) {
    return Fail(path, "cannot open: " + ec.message(), error);
  }
  FileInfo info;
  if (std::error_code ec = file.Examine(&info)) {
    return Fail(path, "cannot open: " + ec.message(), error);
  }
  if (info.kind != FileKind::kRegular) {
    return Fail(path,
                info.kind == FileKind::kDirectory
                    ? "cannot open: " + std::make_error_code(std::errc::is_a_directory).message()
                    : std::string("not a regular file"),
                error);
  }
  if (identity) *identity = info.identity;
  size_t filled = 0;
  try {
    // One byte more than the file has, so that reaching its end does not
    // grow (and copy) the whole buffer.
    bytes->resize(static_cast<size_t>(info.size) + 1);
    for (;;) {
      if (filled == bytes->size()) bytes->resize(filled + 65536);  // the file may have grown
      size_t got = 0;
      if (std::error_code ec = file.Read(bytes->data() + filled, bytes->size() - filled, &got)) {
        bytes->clear();
        return Fail(path, "cannot read: " + ec.message(), error);
      }
      if (got == 0) break;
      filled += got;
    }
  } catch (const std::bad_alloc&) {
    file.Close();
    bytes->clear();
    bytes->shrink_to_fit();
    return Fail(path, "too large to read", error);
  }
  bytes->resize(filled);
  return true;
}

}  // namespace base
