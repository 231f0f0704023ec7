#pragma once
// Template preprocessor. Directives sit in XML comment lines that start with
// "<!-- #" in the first column and end with " -->" at a line end, so an
// unprocessed template is still well-formed XML:
//   DEFINE name value, DEFINEGLOBAL name value, INCLUDE file,
//   INCLUDE_IFEXIST file, IFDEF name [name | "||"]..., IFNDEF name,
//   IF name value, ELSE, ENDIF (keywords without regard to case).
// Definitions are substituted into text lines as plain substrings. Relative
// include paths are resolved against the directory of the top-level file; a
// file that is already being expanded, or nesting deeper than
// kMaxIncludeDepth, fails the include.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "base/result.h"

namespace devicecatalog {

// A value that marks a name as defined without ever substituting it.
inline constexpr const char* kNoValue = "&novalue&";
inline constexpr int kMaxIncludeDepth = 64;
// Keep a template whose definitions or includes multiply text from
// exhausting memory or time: a run may handle at most this many bytes
// (included files read, text, included text and definition values counted as
// they are made) and attempt at most this many includes.
inline constexpr size_t kMaxExpandedBytes = size_t{64} << 20;
inline constexpr int kMaxIncludes = 10000;

struct Definition {
  std::string name;
  std::string value;
};
// Later definitions of a name are appended; the first one of a name wins.
using DefinitionList = std::vector<Definition>;

// Failures say where and why: Message() gives "a.ztt:3: INCLUDE needs a file name".
struct PreprocessResult : base::Result {
  std::string text;  // the expanded text when ok (may be empty)
};

// Expands one file with `definitions` (extended by the file's DEFINEs).
// `globals`, when given, also receives every DEFINEGLOBAL. Includes may come
// only from below `include_folders` (none given: the file's own folder).
// Fails when the file
// cannot be read or is empty, a directive is not terminated, a keyword or a
// required argument is missing, an INCLUDE fails or expands to nothing, or a
// limit above is passed.
PreprocessResult Preprocess(const std::string& path, DefinitionList& definitions,
                            DefinitionList* globals = nullptr,
                            const std::vector<std::string>& include_folders = {});

// Replaces, for each definition in order whose value is not kNoValue, every
// occurrence of its name in `text` by its value. Returns false, with `text`
// partly replaced, when the text would grow beyond `limit` bytes.
bool ApplyDefinitions(std::string& text, const DefinitionList& definitions,
                      size_t limit = SIZE_MAX);

// A preprocessing or XML error, with file and position.
using LoadResult = base::Result;

// Preprocesses the template at `path` (starting from a copy of `globals`)
// and parses the result into `document`, replacing its content. A file that
// begins with the UTF-16 byte-order mark FF FE is parsed as it is. Empty
// expansion text is a failure.
// `include_seen`, when given, is called with every include path looked
// for, found or not, before the file is read.
using IncludeSeen = std::function<void(const std::string& path)>;
LoadResult LoadPreprocessed(const std::string& path, pugi::xml_document& document,
                            DefinitionList* globals = nullptr,
                            const std::vector<std::string>& include_folders = {},
                            const IncludeSeen& include_seen = {});

}  // namespace devicecatalog
