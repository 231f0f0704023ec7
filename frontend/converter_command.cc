/*
 * Turns the tools root and the form into a program path and arguments; it does not check that
 * files exist or fields are filled.
 */
#include "frontend/converter_command.h"

namespace frontend {

std::optional<std::filesystem::path> ConverterProgram(const std::string& tools_root) {
  if (tools_root.empty()) return std::nullopt;
  return std::filesystem::path(tools_root) / "ConversionTools" / "par2ztt";
}

std::vector<std::string> ConverterArguments(const FormState& form) {
  std::vector<std::string> arguments = {form.parameters_file, form.configuration_file};
  if (form.generate) arguments.push_back(form.destination_folder);
  return arguments;
}

}  // namespace frontend
