// One of the three S-record files of a download (boot image, loader,
// firmware), read into memory as text when the download is set up.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"

namespace kld58 {

struct DownloadFile {
  std::string name;                // the path as given; used in error texts
  std::string text;                // contents, a carriage return before a line feed removed
  std::uint64_t size_on_disk = 0;  // for progress, which compares characters read with it
};

// Reads `path` the way a text-mode open would: "\r\n" becomes "\n", nothing
// else changes. Files above 64 MiB are refused (no flash the drive has comes
// near it, so such a file is a wrong pick). On failure leaves `file`
// unchanged and says why, at the file ("PATH: reason").
base::Result LoadDownloadFile(const std::string& path, DownloadFile* file);

// A file made from text in memory, as tests and generators need it; its size
// on disk is the text's length.
DownloadFile DownloadFileFromText(std::string name, std::string text);

}  // namespace kld58
