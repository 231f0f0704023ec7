#include "frontend/converter_command.h"

namespace frontend {

std::optional<std::filesystem::path> ConverterProgram(const std::string& toolsRoot) {
  if (toolsRoot.empty()) return std::nullopt;
  return std::filesystem::path(toolsRoot) / "ConversionTools" / "par2ztt";
}

std::vector<std::string> ConverterArguments(const FormState& form) {
  std::vector<std::string> arguments = {form.parametersFile, form.configurationFile};
  if (form.generate) arguments.push_back(form.destinationFolder);
  return arguments;
}

}  // namespace frontend
