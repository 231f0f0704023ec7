#pragma once
// What a catalog build read, kept beside the cache so that a reload can tell
// whether the cache still shows the files: templates copied in, changed or
// deleted by hand or by another tool would otherwise stay invisible, or stay
// listed, until someone deleted the cache.
//
// The fingerprint holds every folder the scan entered, described when the
// scan entered it and so before any file in it was read: each entry's name
// and kind (file, folder, link and where it leads) and, for a file, its
// size, date and identity; and each include file the templates looked for,
// described before it was read.
// Paths are relative to the catalog folder, so a copy of the catalog is
// compared with its own files, and the identities differ in a copy, so it
// never takes the original's cache for its own. A file that changes at any
// time after it was described differs from its description; the build
// compares before it saves the cache, and every reload compares again with
// one stat per file.

#include <set>
#include <string>
#include <vector>

namespace devicecatalog {

inline constexpr const char* kFingerprintFileName = "ZTCatalog.fingerprint";

class CatalogFingerprint {
 public:
  // `root` is the catalog folder as a full path.
  explicit CatalogFingerprint(std::string root);

  // Describes `folder` as it is now. The catalog's own files (cache, log,
  // fingerprint) and hidden names are left out.
  void AddFolder(const std::string& folder);
  // Describes the file `file` (an include path, found or not) as it is now,
  // once however often it is added: called before the file is read.
  void AddFile(const std::string& file);

  // The fingerprint file's content.
  const std::string& Text() const { return text_; }
  // Empty when the files are still as described; otherwise what changed.
  std::string Mismatch() const;

 private:
  std::string root_;
  std::string text_;
  std::set<std::string> files_;  // described already, relative to the root
};

// Empty when `stored` (a fingerprint file's content) still describes the
// files below `root`; otherwise what changed, e.g. "/cat/Drives/new.ztt is
// new", "/cat/Drives/a.ztt changed", "/cat/Drives/old.ztt is gone".
std::string FingerprintMismatch(const std::string& stored, const std::string& root);

}  // namespace devicecatalog
