#include "base/result.h"

#include <algorithm>

namespace base {

std::string FormatProblem(const Where& where, std::string_view what) {
  std::string text = where.file;
  if (!text.empty() && where.line > 0) {
    text += ":" + std::to_string(where.line);
    if (where.column > 0) text += ":" + std::to_string(where.column);
  }
  if (!text.empty()) text += ": ";
  text += what;
  return text;
}

Where PlaceOf(std::string file, std::string_view text, std::ptrdiff_t offset) {
  const size_t end =
      std::min(text.size(), static_cast<size_t>(std::max<std::ptrdiff_t>(offset, 0)));
  const std::string_view before = text.substr(0, end);
  const size_t last_newline = before.rfind('\n');
  Where where;
  where.file = std::move(file);
  where.line = static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
  where.column =
      static_cast<int>(last_newline == std::string_view::npos ? end + 1 : end - last_newline);
  return where;
}

}  // namespace base
