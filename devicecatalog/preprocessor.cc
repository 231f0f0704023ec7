#include "devicecatalog/preprocessor.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <utility>

#include "base/read_file.h"
#include "base/xml_decode.h"
#include "devicecatalog/definition_index.h"

using base::FileIdentity;
using base::GetFileIdentity;
using base::ReadWholeFile;

namespace devicecatalog {

namespace {

constexpr std::string_view kDirectiveStart = "<!-- #";
constexpr std::string_view kDirectiveEnd = " -->\n";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
const std::string kTooLarge =
    "more than " + std::to_string(kMaxExpandedBytes >> 20) + " MiB read or produced";

// Lines of a buffer, each with its newline; a carriage return before the
// newline is dropped, as a text-mode read does.
class LineReader {
 public:
  explicit LineReader(std::string_view data) : data_(data) {}

  bool Next(std::string_view& line, bool& dropped_cr) {
    if (pos_ >= data_.size()) return false;
    size_t end = data_.find('\n', pos_);
    end = end == std::string_view::npos ? data_.size() : end + 1;
    line = data_.substr(pos_, end - pos_);
    pos_ = end;
    ++number_;
    dropped_cr = line.size() >= 2 && line[line.size() - 1] == '\n' && line[line.size() - 2] == '\r';
    return true;
  }
  int number() const { return number_; }

 private:
  std::string_view data_;
  size_t pos_ = 0;
  int number_ = 0;
};

void AppendLine(std::string& out, std::string_view line, bool dropped_cr) {
  if (dropped_cr) {
    out.append(line.data(), line.size() - 2);
    out.push_back('\n');
  } else {
    out.append(line);
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\n'; }

struct Directive {
  std::string keyword;  // upper case
  std::string argument;
  std::string rest;
};

// keyword and argument are the first two tokens (blanks and newlines
// separate them); rest is everything after the character that ended the
// argument.
Directive SplitDirective(std::string_view content) {
  Directive d;
  size_t i = 0;
  auto token = [&]() {
    while (i < content.size() && IsBlank(content[i])) ++i;
    size_t start = i;
    while (i < content.size() && !IsBlank(content[i])) ++i;
    return std::string(content.substr(start, i - start));
  };
  d.keyword = token();
  std::transform(d.keyword.begin(), d.keyword.end(), d.keyword.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  d.argument = token();
  if (i < content.size()) d.rest = std::string(content.substr(i + 1));
  return d;
}

// IFDEF is taken when the argument or any further name of the rest is
// defined; "||" between names is decoration.
bool AnyDefined(DefinitionIndex& index, const Directive& d) {
  if (index.Find(d.argument)) return true;
  std::string_view rest = d.rest;
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    size_t start = i;
    while (i < rest.size() && rest[i] != ' ') ++i;
    std::string_view name = rest.substr(start, i - start);
    if (!name.empty() && name != "||" && index.Find(name)) return true;
  }
  return false;
}

std::string ResolveInclude(const std::string& base_dir, std::string written) {
  // Templates written on other systems separate folders with backslashes.
  std::replace(written.begin(), written.end(), '\\', '/');
  if (!written.empty() && written.front() == '/') return written;
  return (std::filesystem::path(base_dir) / written).string();
}

// What Read() learnt about a file's encoding.
struct FileText {
  base::XmlEncoding encoding = base::XmlEncoding::kUtf8;
  size_t declaration_end = 0;  // see base::DecodedXml
};

// Reads `path` whole and turns it into UTF-8 text as its byte-order mark or
// XML declaration says (a declaration then names UTF-8; lines stay where
// they were, so line numbers in messages hold for the file). A UTF-8
// byte-order mark is dropped. On failure `result` says why.
bool Read(const std::string& path, std::string* data, FileIdentity* identity, base::Result& result,
          FileText* text = nullptr) {
  base::FileContent content = ReadWholeFile(path);
  if (!content) {
    data->clear();
    result.Fail(std::move(content.where), std::move(content.what));
    return false;
  }
  *data = std::move(content.bytes);
  if (identity) *identity = content.identity;
  base::DecodedXml decoded = base::DecodeXml(*data, path);
  if (!decoded) {
    data->clear();
    result.Fail(decoded.where, decoded.what);
    return false;
  }
  if (decoded.converted) {
    *data = std::move(decoded.text);
  } else if (data->starts_with(kUtf8Bom)) {
    data->erase(0, kUtf8Bom.size());
  }
  if (text) *text = {decoded.encoding, decoded.declaration_end};
  return true;
}

// The real paths of the folders includes may come from; a template names
// its includes, so without this "/etc/passwd" would land in the catalog.
std::vector<std::string> RealFolders(const std::vector<std::string>& folders) {
  std::vector<std::string> real;
  for (const std::string& folder : folders) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::canonical(folder, ec);
    if (!ec) real.push_back(path.string());
  }
  return real;
}

bool IsInside(const std::string& path, const std::string& folder) {
  if (path.compare(0, folder.size(), folder) != 0) return false;
  // Real paths hold the system's separator ("\\" on Windows).
  const auto separator = [](char c) {
    return c == '/' || c == static_cast<char>(std::filesystem::path::preferred_separator);
  };
  return path.size() == folder.size() || separator(folder.back()) || separator(path[folder.size()]);
}

class Expander {
 public:
  Expander(std::string base_dir, const std::vector<std::string>& include_folders,
           DefinitionList& definitions, DefinitionList* globals,
           const IncludeSeen& include_seen = {})
      : base_dir_(std::move(base_dir)),
        include_seen_(include_seen),
        include_folders_(RealFolders(include_folders.empty() ? std::vector<std::string>{base_dir_}
                                                             : include_folders)),
        definitions_(definitions),
        globals_(globals) {}

  // The top-level file, already read by the caller.
  PreprocessResult ExpandTopLevel(const std::string& path, std::string_view data,
                                  FileIdentity identity) {
    return ExpandBuffer(path, data, identity);
  }

 private:
  // Limits are checked before anything is read, so a file full of includes
  // of itself or of a large file stays cheap.
  PreprocessResult ExpandInclude(const std::string& path) {
    PreprocessResult result;
    if (include_seen_) include_seen_(path);
    if (++includes_ > kMaxIncludes) {
      over_limit_ = true;
      result.Fail({path}, "more than " + std::to_string(kMaxIncludes) + " includes");
      return result;
    }
    if (base::Result allowed = MayInclude(path); !allowed) {
      result.Fail(std::move(allowed.where), std::move(allowed.what));
      return result;
    }
    FileIdentity identity;
    if (GetFileIdentity(path, &identity) && IsOpen(identity)) {
      result.Fail({path}, "is already being expanded (an include cycle)");
      return result;
    }
    std::string data;
    FileText text;
    if (!Read(path, &data, &identity, result, &text)) return result;
    if (!Spend(data.size())) {
      result.Fail({path}, kTooLarge);
      return result;
    }
    // The declaration of an included file speaks of that file's encoding
    // only, and one inside the document would end it. Dropped; the rest of
    // its line stays, so line numbers in messages hold.
    return ExpandBuffer(path, std::string_view(data).substr(text.declaration_end), identity);
  }

  // A file that does not exist passes here and fails when it is read, so a
  // missing include keeps its own reason.
  base::Result MayInclude(const std::string& path) const {
    base::Result result;
    result.ok = true;
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec) return result;
    for (const std::string& folder : include_folders_) {
      if (IsInside(real.string(), folder)) return result;
    }
    std::string why = "outside the folders templates may include from";
    for (size_t i = 0; i < include_folders_.size(); ++i) {
      why += (i ? ", " : " (") + include_folders_[i];
    }
    if (!include_folders_.empty()) why += ")";
    result.Fail({path}, std::move(why));
    return result;
  }

  bool IsOpen(const FileIdentity& identity) const {
    return std::find(open_.begin(), open_.end(), identity) != open_.end();
  }

  PreprocessResult ExpandBuffer(const std::string& path, std::string_view data,
                                FileIdentity identity) {
    PreprocessResult result;
    if (IsOpen(identity)) {
      result.Fail({path}, "is already being expanded (an include cycle)");
      return result;
    }
    if (static_cast<int>(open_.size()) >= kMaxIncludeDepth) {
      result.Fail({path}, "includes nested deeper than " + std::to_string(kMaxIncludeDepth));
      return result;
    }
    open_.push_back(identity);
    result = Expand(path, data);
    open_.pop_back();
    return result;
  }

  PreprocessResult Expand(const std::string& path, std::string_view data) {
    PreprocessResult result;
    if (data.empty()) {
      result.Fail({path}, "file is empty");
      return result;
    }
    result.text.reserve(data.size());
    std::string block;  // text lines since the last directive
    int skip_depth = 0;
    LineReader lines(data);
    std::string_view line;
    bool dropped_cr = false;
    while (lines.Next(line, dropped_cr)) {
      if (!line.starts_with(kDirectiveStart)) {
        if (skip_depth == 0) AppendLine(block, line, dropped_cr);
        continue;
      }
      // Definitions only change at directives, so a run of text lines can be
      // substituted in one pass; no name spans a newline.
      int start = lines.number();
      if (!Flush(block, result.text)) return TooLarge(path, start - 1, result);
      std::string directive;
      AppendLine(directive, line, dropped_cr);
      while (!std::string_view(directive).ends_with(kDirectiveEnd)) {
        if (!lines.Next(line, dropped_cr)) {
          result.Fail({path, start}, "directive not closed by \" -->\" at a line end");
          result.text.clear();
          return result;
        }
        AppendLine(directive, line, dropped_cr);
      }
      std::string_view content(directive);
      content = content.substr(kDirectiveStart.size(),
                               content.size() - kDirectiveStart.size() - kDirectiveEnd.size());
      if (!Execute(SplitDirective(content), path, start, skip_depth, result)) {
        result.text.clear();
        return result;
      }
    }
    if (!Flush(block, result.text)) return TooLarge(path, lines.number(), result);
    result.ok = true;
    return result;
  }

  bool Flush(std::string& block, std::string& out) {
    if (block.empty()) return true;
    if (!index_.Apply(block, Remaining()) || !Spend(block.size())) return false;
    out += block;
    block.clear();
    return true;
  }

  size_t Remaining() const { return kMaxExpandedBytes - produced_; }
  bool Spend(size_t bytes) {
    if (bytes > Remaining()) {
      over_limit_ = true;
      return false;
    }
    produced_ += bytes;
    return true;
  }
  PreprocessResult& TooLarge(const std::string& path, int line, PreprocessResult& result) {
    result.Fail({path, line}, kTooLarge);
    result.text.clear();
    return result;
  }

  bool Execute(const Directive& d, const std::string& path, int line, int& skip_depth,
               PreprocessResult& result) {
    auto fail = [&](const std::string& why) {
      result.Fail({path, line}, why);
      return false;
    };
    auto need_argument = [&]() {
      return d.argument.empty() ? fail("#" + d.keyword + " without argument") : true;
    };
    if (d.keyword.empty()) return fail("directive without keyword");

    if (d.keyword == "IFDEF" || d.keyword == "IFNDEF" || d.keyword == "IF") {
      if (!need_argument()) return false;
      if (skip_depth > 0) {
        ++skip_depth;
        return true;
      }
      bool taken;
      if (d.keyword == "IFDEF") {
        taken = AnyDefined(index_, d);
      } else if (d.keyword == "IFNDEF") {
        taken = index_.Find(d.argument) == nullptr;
      } else {
        const Definition* def = index_.Find(d.argument);
        taken = def && def->value == d.rest;
      }
      if (!taken) skip_depth = 1;
      return true;
    }
    if (d.keyword == "ELSE") {
      if (skip_depth <= 1) skip_depth = 1 - skip_depth;
      return true;
    }
    if (d.keyword == "ENDIF") {
      if (skip_depth > 0) --skip_depth;
      return true;
    }
    if (skip_depth > 0) return true;  // the rest is ignored inside a skipped block

    if (d.keyword == "DEFINE" || d.keyword == "DEFINEGLOBAL") {
      if (!need_argument()) return false;
      Definition def{d.argument, d.rest};
      if (!index_.Apply(def.value, Remaining()) || !Spend(def.value.size())) {
        TooLarge(path, line, result);
        return false;
      }
      if (d.keyword == "DEFINEGLOBAL" && globals_) globals_->push_back(def);
      definitions_.push_back(std::move(def));
      return true;
    }
    if (d.keyword == "INCLUDE" || d.keyword == "INCLUDE_IFEXIST") {
      if (!need_argument()) return false;
      bool optional = d.keyword == "INCLUDE_IFEXIST";
      PreprocessResult included = ExpandInclude(ResolveInclude(base_dir_, d.argument));
      std::string what = "#" + d.keyword + " \"" + d.argument + "\"";
      // A limit ends the whole run, even below an optional include.
      if (!included.ok && (!optional || over_limit_)) {
        return fail(what + " failed: " + included.Message());
      }
      if (!included.ok) return true;
      if (included.text.empty()) return optional || fail(what + " expands to nothing");
      if (!Spend(included.text.size())) {
        TooLarge(path, line, result);
        return false;
      }
      result.text += included.text;
      return true;
    }
    return true;  // unknown keywords are left for other tools
  }

  std::string base_dir_;
  IncludeSeen include_seen_;
  std::vector<std::string> include_folders_;
  DefinitionList& definitions_;
  DefinitionIndex index_{definitions_};
  DefinitionList* globals_;
  std::vector<FileIdentity> open_;  // files being expanded, outermost first
  int includes_ = 0;
  bool over_limit_ = false;
  size_t produced_ = 0;
};

std::string TopLevelDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  return full.parent_path().string();
}

PreprocessResult RequireText(PreprocessResult result, const std::string& path) {
  if (result.ok && result.text.empty()) {
    result.Fail({path}, "expands to nothing");
  }
  return result;
}

constexpr unsigned kTemplateParseOptions = pugi::parse_default | pugi::parse_comments;

}  // namespace

bool ApplyDefinitions(std::string& text, const DefinitionList& definitions, size_t limit) {
  return DefinitionIndex(definitions).Apply(text, limit);
}

PreprocessResult Preprocess(const std::string& path, DefinitionList& definitions,
                            DefinitionList* globals,
                            const std::vector<std::string>& include_folders) {
  PreprocessResult result;
  std::string data;
  FileIdentity identity;
  if (!Read(path, &data, &identity, result)) return result;
  Expander expander(TopLevelDirectory(path), include_folders, definitions, globals);
  return RequireText(expander.ExpandTopLevel(path, data, identity), path);
}

LoadResult LoadPreprocessed(const std::string& path, pugi::xml_document& document,
                            DefinitionList* globals,
                            const std::vector<std::string>& include_folders,
                            const IncludeSeen& include_seen) {
  LoadResult result;
  document.reset();
  std::string data;
  FileIdentity identity;
  FileText text;
  if (!Read(path, &data, &identity, result, &text)) return result;

  std::string_view xml;
  PreprocessResult expanded;
  const bool utf16 =
      text.encoding == base::XmlEncoding::kUtf16Le || text.encoding == base::XmlEncoding::kUtf16Be;
  if (utf16) {
    // UTF-16 templates carry no directives: parse them as they are.
    xml = data;
  } else {
    DefinitionList definitions = globals ? *globals : DefinitionList{};
    Expander expander(TopLevelDirectory(path), include_folders, definitions, globals, include_seen);
    expanded = RequireText(expander.ExpandTopLevel(path, data, identity), path);
    if (!expanded.ok) return expanded;
    xml = expanded.text;
  }
  pugi::xml_parse_result parsed =
      document.load_buffer(xml.data(), xml.size(), kTemplateParseOptions, pugi::encoding_utf8);
  if (!parsed) {
    // Positions of the expanded text are not those of the file.
    result.Fail(base::PlaceOf(path, xml, parsed.offset),
                std::string(utf16 ? "" : "in the expanded text: ") + parsed.description());
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace devicecatalog
