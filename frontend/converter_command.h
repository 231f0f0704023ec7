// How par2zttW starts the converter: the program below the tools root and
// its arguments in par2ztt's order, as an argument vector. No shell sees
// them, so blanks and quotes in paths pass unchanged.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/form_state.h"

namespace frontend {

// tools root + "/ConversionTools/par2ztt"; nullopt for an empty tools root
// (the variable unset or empty), which names no installation.
std::optional<std::filesystem::path> ConverterProgram(const std::string& tools_root);

// The parameter file, the configuration file and, only when generate is
// ticked, the destination folder.
std::vector<std::string> ConverterArguments(const FormState& form);

}  // namespace frontend
