// The outcome of loading or parsing something: ok, or what went wrong and
// where. Every loader and parser reports this way, and every such error reads
// the same: "file:line:column: what", leaving out the parts not known.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace base {

// A place in a file. Line and column count from 1; 0 means not known (a
// column is only given with a line). An empty file name is no place at all.
struct Where {
  std::string file;
  int line = 0;
  int column = 0;
};

// What went wrong when memory ran out, worded the same wherever it happens.
inline constexpr std::string_view kOutOfMemory = "out of memory";

// "file:line:column: what", "file:line: what", "file: what" or just "what".
std::string FormatProblem(const Where& where, std::string_view what);

// The place of byte `offset` of `text` (an in-memory copy of `file`): its line
// and column. An offset outside the text counts as its nearest end.
Where PlaceOf(std::string file, std::string_view text, std::ptrdiff_t offset);

struct Result {
  bool ok = false;
  Where where;       // where it went wrong, when it did
  std::string what;  // what went wrong, without the place

  explicit operator bool() const { return ok; }
  // The error as the user reads it; empty when ok.
  std::string Message() const { return ok ? std::string() : FormatProblem(where, what); }
  // Marks the outcome failed: `why` at `at`.
  void Fail(Where at, std::string why) {
    ok = false;
    where = std::move(at);
    what = std::move(why);
  }
};

}  // namespace base
