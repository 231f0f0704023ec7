// Whether a file we wrote is XML that any reader accepts: well-formed, valid
// UTF-8, no character XML 1.0 forbids. pugixml alone accepts raw bytes that
// are no UTF-8 and references to forbidden characters, so xmllint judges
// (libxml2-utils, installed by scripts/setup.sh).
#pragma once

#include <filesystem>
#include <string>

namespace testkit {

// Empty when xmllint accepts `file`; else what it reports.
std::string XmlProblems(const std::filesystem::path& file);

}  // namespace testkit
