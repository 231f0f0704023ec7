// The three remembered fields of par2zttW: the file "Par2zttW_ORN.ini",
// section "FIELDS", keys "ParametersFile", "ConfigurationFile" and
// "ZteDestinationFolder". The generate flag is not remembered.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace frontend {

inline constexpr const char* kSettingsFileName = "Par2zttW_ORN.ini";
inline constexpr const char* kSettingsSection = "FIELDS";
// Longest value read back, in characters; longer ones are cut.
inline constexpr size_t kMaxSettingLength = 259;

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
// files; values are taken as written, cut to 259 characters.
RememberedFields ParseSettings(const std::string& ini_text);

// `ini_text` with the three keys of section FIELDS set to `fields`; every
// other line is kept, a missing key or section is added. A value holding a
// line end cannot be stored in an INI line: nullopt, `error` says which key.
std::optional<std::string> UpdateSettings(const std::string& ini_text,
                                          const RememberedFields& fields, std::string* error);

// Reads the settings file; a missing or unreadable file gives empty fields.
RememberedFields ReadSettingsFile(const std::filesystem::path& file);

// Writes the fields into the settings file so that a crash leaves either the
// old or the new file, never a half-written one. Creates the folder when it
// is missing. On failure nothing changes and `error` says what and where.
bool WriteSettingsFile(const std::filesystem::path& file, const RememberedFields& fields,
                       std::string* error);

}  // namespace frontend
