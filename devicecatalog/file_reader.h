#pragma once
// Reads a whole regular file into memory. Anything else (a directory, a
// pipe, a device) is refused, so reading never blocks.

#include <string>

namespace devicecatalog {

struct FileIdentity {
  unsigned long device = 0;
  unsigned long inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file `path` names (following links); false when it
// cannot be examined.
bool GetFileIdentity(const std::string& path, FileIdentity& identity);

// Fills `data` with the bytes of `path`. On failure returns false and sets
// `error` to "<path>: <reason>".
bool ReadWholeFile(const std::string& path, std::string& data, std::string& error,
                   FileIdentity* identity = nullptr);

}  // namespace devicecatalog
