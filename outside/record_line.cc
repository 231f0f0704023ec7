#include "outside/record_line.h"

namespace outside {

base::Result SplitRecordLine(std::string_view line, std::string_view separators,
                             std::vector<std::string>* fields) {
  base::Result result;
  const bool quoting = separators.find('"') != std::string_view::npos;
  auto is_separator = [&](char c) { return separators.find(c) != std::string_view::npos; };
  auto is_blank = [&](char c) { return c != '"' && is_separator(c); };
  fields->clear();
  size_t i = 0;
  while (true) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size()) {
      result.ok = true;
      return result;
    }
    std::string field;
    if (quoting && line[i] == '"') {
      size_t start = i++;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] != '"') {
          field += line[i++];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          i += 2;
        } else {
          ++i;
          closed = true;
          break;
        }
      }
      if (!closed) {
        result.Fail({.file = {}, .line = 0, .column = static_cast<int>(start) + 1},
                    "unterminated quoted field");
        return result;
      }
    } else {
      size_t start = i;
      while (i < line.size() && !is_separator(line[i])) ++i;
      field.assign(line.substr(start, i - start));
      if (i < line.size() && line[i] == '"') ++i;  // a quote here ends the field
    }
    fields->push_back(std::move(field));
  }
}

}  // namespace outside
