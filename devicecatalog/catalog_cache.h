#pragma once
// The cache file (base::kCatalogCacheName): the saved catalog document.

#include <pugixml.hpp>
#include <string>

#include "base/result.h"

namespace devicecatalog {

// Loads the cache at `path` (its name matched without regard to case) into
// `document`. Fails, with `document` empty, when the file is missing, is not
// well-formed XML or has no <catalog> document element, saying why and where.
base::Result LoadCache(const std::string& path, pugi::xml_document& document);

// Writes `document` to `path` through a temporary file renamed into place, so
// a crash never leaves a truncated cache. An existing file whose name differs
// only in letter case is the one replaced. On failure says why.
base::Result SaveCache(const pugi::xml_document& document, const std::string& path);

}  // namespace devicecatalog
