// Writing a file so that readers only ever see the old or the complete new
// content: the bytes go to a temporary file in the destination folder, are
// flushed to disk and then renamed over the destination. A failed or
// interrupted write never leaves a half-written file and never destroys the
// previous one. The temporary file is named ".<name>.tmp-<pid>-XXXXXX" after
// the writing process; a process killed before its rename leaves it behind,
// and the first store of a later process into that folder removes every such
// file whose writer no longer runs.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace base {

// What a symbolic link at the destination means. The files a user names are
// written where the link leads (a link to a file not yet there creates that
// file); a program's own files replace the link itself, so a planted link
// cannot make the program overwrite another file.
enum class LinkRule { kFollow, kReplaceLink };

// Replaces (or creates) `dest` with `bytes`. An existing file keeps its
// permission bits; a symbolic link is treated as `links` says. An
// existing file that is not writable for the caller is refused, so a
// read-only file is never replaced behind the user's back. On failure nothing
// is changed on disk, the temporary file is removed and the result says what
// failed at `dest`, e.g. "out/a.ztt: cannot create a file in folder out:
// Permission denied".
Result WriteFileAtomically(const std::filesystem::path& dest, std::string_view bytes,
                           LinkRule links = LinkRule::kFollow);

// Takes the next piece of a file's content; false once a piece could not be
// written (the producer may stop then: the file will not be stored).
using FilePieceSink = std::function<bool(std::string_view piece)>;

// The same with the content handed over piece by piece by `produce`, so that
// a large file need not be held in memory whole before it is written.
// `produce` returns false when it could not make the whole content: nothing
// is stored then.
Result WriteFileAtomically(const std::filesystem::path& dest,
                           const std::function<bool(const FilePieceSink&)>& produce,
                           LinkRule links = LinkRule::kFollow);

// Whether WriteFileAtomically(dest, ...) can be expected to succeed: the
// folder exists, a file can be created there (a temporary one is created and
// removed again) and an existing `dest` is writable. An existing `dest` is
// never opened for writing nor changed. The result as above.
Result CanWriteFile(const std::filesystem::path& dest);

}  // namespace base
