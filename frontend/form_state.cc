#include "frontend/form_state.h"

namespace frontend {
namespace {

std::string ExtensionName() { return std::string(kConfigurationExtension).substr(1); }

}  // namespace

FormState InitialForm(const RememberedFields& remembered) {
  FormState form;
  form.parameters_file = remembered.parameters_file;
  form.configuration_file = remembered.configuration_file;
  form.destination_folder = remembered.zte_destination_folder;
  return form;
}

RememberedFields FieldsToRemember(const FormState& form) {
  return {form.parameters_file, form.configuration_file, form.destination_folder};
}

std::optional<std::string> ValidateForm(const FormState& form) {
  if (form.parameters_file.empty() || form.configuration_file.empty() ||
      (form.generate && form.destination_folder.empty())) {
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
