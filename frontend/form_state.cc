#include "frontend/form_state.h"

namespace frontend {
namespace {

std::string ExtensionName() { return std::string(kConfigurationExtension).substr(1); }

}  // namespace

FormState InitialForm(const RememberedFields& remembered) {
  FormState form;
  form.parametersFile = remembered.parametersFile;
  form.configurationFile = remembered.configurationFile;
  form.destinationFolder = remembered.zteDestinationFolder;
  return form;
}

RememberedFields FieldsToRemember(const FormState& form) {
  return {form.parametersFile, form.configurationFile, form.destinationFolder};
}

std::optional<std::string> ValidateForm(const FormState& form) {
  if (form.parametersFile.empty() || form.configurationFile.empty() ||
      (form.generate && form.destinationFolder.empty())) {
    return std::string(kFillAllFields);
  }
  return std::nullopt;
}

EnabledControls ControlsEnabled(const FormState& form) {
  return {!form.running, !form.running && form.generate, !form.running};
}

std::string GenerateCaption() { return "Generate " + ExtensionName() + " file"; }

std::string DestinationCaption() { return ExtensionName() + " destination folder"; }

}  // namespace frontend
