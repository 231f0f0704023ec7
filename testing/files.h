// Reading back the files a test wrote (ScratchDir::Write writes them).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

// The whole content of `file`; "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// The names in `folder`, sorted: shows leftover temporary files.
std::vector<std::string> Names(const std::filesystem::path& folder);

// `text` with every "DIR" replaced by `dir`: expected messages that name a
// scratch folder. "DIR/" becomes `dir` and the system's separator, as in a
// path joined below it ("\\" on Windows).
std::string ExpandDir(std::string text, const std::filesystem::path& dir);

// The bytes of `text` in UTF-16 with its byte-order mark, as Windows tools
// save files "in Unicode".
std::string Utf16Bytes(std::u16string_view text, bool big_endian = false);

}  // namespace testkit
