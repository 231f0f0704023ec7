#pragma once
// What a catalog build read, kept beside the cache so that a reload can tell
// whether the cache still shows the files: templates copied in, changed or
// deleted by hand or by another tool would otherwise stay invisible, or stay
// listed, until someone deleted the cache. The fingerprint holds every folder
// the scan entered with the names, sizes and modification times of its
// entries, and every include file the templates looked for.

#include <string>
#include <vector>

namespace devicecatalog {

inline constexpr const char* kFingerprintFileName = "ZTCatalog.fingerprint";

// The fingerprint of `folders` and `files` as they are now. The catalog's own
// files (cache, log, fingerprint) and hidden names are left out.
std::string MakeFingerprint(const std::vector<std::string>& folders,
                            const std::vector<std::string>& files);

// Empty when `stored` still describes the files; otherwise what changed,
// e.g. "/cat/Drives/new.ztt is new", "/cat/Drives/a.ztt changed".
std::string FingerprintMismatch(const std::string& stored);

}  // namespace devicecatalog
