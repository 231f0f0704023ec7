#include "frontend/settings_file.h"

#include <array>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/atomic_file.h"
#include "base/environment.h"
#include "base/ignore_case.h"
#include "base/read_file.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Ties a key name to the member that holds its value, so that parsing, checking and updating can
// loop over one table. Its order is also the order in which missing keys are added.
struct Key {
  const char* name;
  std::string RememberedFields::*field;
};

constexpr std::array<Key, 3> kKeys = {{
    {"ParametersFile", &RememberedFields::parameters_file},
    {"ConfigurationFile", &RememberedFields::configuration_file},
    {"ZteDestinationFolder", &RememberedFields::zte_destination_folder},
}};

// Carriage return counts as blank, so header and key lines of a CRLF file match although
// SplitLines cuts only at '\n'.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Keeps the empty piece after a final line end: "a\nb\n" gives "a", "b" and "". Joining the pieces
// with '\n' therefore restores the text exactly, which UpdateSettings relies on. Empty text gives
// one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Text after the closing bracket is ignored, and blanks inside the brackets are dropped: "[
  // FIELDS ] x" gives "FIELDS".
  return Trim(line.substr(1, close - 1));
}

// The key of a "key=value" line; comment lines have none.
std::optional<std::string_view> KeyName(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return std::nullopt;
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, equals));
}

// Expects a line for which KeyName found a key, so there is a '='. Splits at the first one and
// removes a single '\r' of a CRLF line end; blanks and further '=' belong to the value.
std::string ValueOf(std::string_view line) {
  std::string_view value = line.substr(line.find('=') + 1);
  if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  return std::string(value);
}

// The range [begin, end) of the lines of the first section `name` after its
// header line; nullopt when there is no such section.
std::optional<std::pair<size_t, size_t>> FindSection(const std::vector<std::string>& lines,
                                                     std::string_view name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto section = SectionName(lines[i]);
    if (!section || !base::EqualsIgnoreCase(*section, name)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end])) ++end;
    return std::make_pair(i + 1, end);
  }
  return std::nullopt;
}

// `failed` as a problem of the settings file at `here`: a problem found
// elsewhere on the way (a link the file is reached through) keeps its own
// place inside the text.
base::Result PlacedAt(base::Result failed, const base::Where& here) {
  if (failed.where.file != here.file || failed.where.line != 0) failed.Fail(here, failed.Message());
  return failed;
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
  return base::EnvironmentVariable(name);
}

fs::path SettingsFilePath(const EnvironmentLookup& environment, const fs::path& program_folder) {
  const auto variable = [&](const char* name) {
    auto value = environment(name);
    return value && !value->empty() ? value : std::nullopt;
  };
  // The program folder remains only if neither variable gives a value. XDG_CONFIG_HOME is taken as
  // the configuration folder itself, whereas HOME needs ".config" below it.
  fs::path folder = program_folder;
  if (auto config = variable("XDG_CONFIG_HOME")) {
    folder = *config;
  } else if (auto home = variable("HOME")) {
    folder = fs::path(*home) / ".config";
  }
  return folder / kSettingsFileName;
}

RememberedFields ParseSettings(const std::string& ini_text) {
  RememberedFields fields;
  const std::vector<std::string> lines = SplitLines(ini_text);
  const auto section = FindSection(lines, kSettingsSection);
  if (!section) return fields;
  for (const Key& key : kKeys) {
    for (size_t i = section->first; i < section->second; ++i) {
      const auto name = KeyName(lines[i]);
      if (name && base::EqualsIgnoreCase(*name, key.name)) {
        fields.*key.field = ValueOf(lines[i]);
        break;
      }
    }
  }
  return fields;
}

SettingsText UpdateSettings(const std::string& ini_text, const RememberedFields& fields) {
  SettingsText result;
  for (const Key& key : kKeys) {
    if ((fields.*key.field).find_first_of("\r\n") != std::string::npos) {
      result.Fail({}, std::string(key.name) + ": a value with a line end cannot be stored");
      return result;
    }
  }
  std::vector<std::string> lines = SplitLines(ini_text);
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  auto section = FindSection(lines, kSettingsSection);
  if (!section) {
    // A new section at the end, after a line end of the last line.
    if (lines.empty() || !lines.back().empty()) lines.emplace_back();
    lines.back() = std::string("[") + kSettingsSection + "]";
    const size_t header = lines.size() - 1;
    lines.emplace_back();
    section = std::make_pair(header + 1, header + 1);
  }
  // New keys go after the section's last non-blank line, so that a blank
  // line before the next section stays where it was.
  size_t insert_at = section->first;
  for (size_t i = section->first; i < section->second; ++i) {
    if (!Trim(lines[i]).empty()) insert_at = i + 1;
  }
  for (const Key& key : kKeys) {
    const std::string line = std::string(key.name) + "=" + fields.*key.field;
    bool replaced = false;
    for (size_t i = section->first; i < section->second && !replaced; ++i) {
      const auto name = KeyName(lines[i]);
      if (name && base::EqualsIgnoreCase(*name, key.name)) {
        lines[i] = line;
        replaced = true;
      }
    }
    if (!replaced) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), line);
      ++insert_at;
      ++section->second;
    }
  }
  std::string& text = result.text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  if (text.empty() || text.back() != '\n') text += '\n';
  result.ok = true;
  return result;
}

RememberedFields ReadSettingsFile(const fs::path& file) {
  const base::FileContent content = base::ReadWholeFile(file.string());
  if (!content) return {};
  return ParseSettings(content.bytes);
}

base::Result WriteSettingsFile(const fs::path& file, const RememberedFields& fields) {
  base::Result result;
  const base::Where here{file.string()};
  std::string old;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    base::FileContent content = base::ReadWholeFile(file.string());
    if (!content) return PlacedAt(std::move(content), here);
    old = std::move(content.bytes);
  }
  SettingsText text = UpdateSettings(old, fields);
  if (!text) {
    result.Fail(here, text.what);
    return result;
  }
  if (file.has_parent_path() && !fs::exists(file.parent_path(), ec)) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      result.Fail({file.parent_path().string()}, "cannot create the folder: " + ec.message());
      return result;
    }
  }
  if (base::Result stored = base::WriteFileAtomically(file, text.text); !stored) {
    return PlacedAt(std::move(stored), here);
  }
  result.ok = true;
  return result;
}

}  // namespace frontend
