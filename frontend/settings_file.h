// The three remembered fields of par2zttW: the file "Par2zttW_ORN.ini",
// section "FIELDS", keys "ParametersFile", "ConfigurationFile" and
// "ZteDestinationFolder". The generate flag is not remembered.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"

namespace frontend {

inline constexpr const char* kSettingsFileName = "Par2zttW_ORN.ini";
inline constexpr const char* kSettingsSection = "FIELDS";

struct RememberedFields {
  std::string parameters_file;
  std::string configuration_file;
  std::string zte_destination_folder;

  bool operator==(const RememberedFields&) const = default;
};

// Looks up an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment.
std::optional<std::string> ProcessEnvironment(const char* name);

// Where the settings file lives: $XDG_CONFIG_HOME, else $HOME/.config, else
// `program_folder` (a variable that is set but empty counts as unset, as the
// base directory rules say), followed by "Par2zttW_ORN.ini".
std::filesystem::path SettingsFilePath(const EnvironmentLookup& environment,
                                       const std::filesystem::path& program_folder);

// The fields stored in `ini_text`; a missing section or key reads as empty.
// Section and key names match without regard to case, as in Windows INI
// files; values are taken whole, as written, so a long path comes back as the
// user chose it.
RememberedFields ParseSettings(const std::string& ini_text);

struct SettingsText : base::Result {
  std::string text;
};

// `ini_text` with the three keys of section FIELDS set to `fields`; every
// other line is kept, a missing key or section is added. A value holding a
// line end cannot be stored in an INI line: the result fails and says which
// key (no place: the caller knows the file).
SettingsText UpdateSettings(const std::string& ini_text, const RememberedFields& fields);

// Reads the settings file; a missing or unreadable file gives empty fields.
RememberedFields ReadSettingsFile(const std::filesystem::path& file);

// Writes the fields into the settings file so that a crash leaves either the
// old or the new file, never a half-written one. Creates the folder when it
// is missing. On failure nothing changes and the result says what and where.
base::Result WriteSettingsFile(const std::filesystem::path& file, const RememberedFields& fields);

}  // namespace frontend
