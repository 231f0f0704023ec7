#include "frontend/form_state.h"

#include <filesystem>

namespace frontend {

using base::FileFilter;
using base::FolderQuestion;
using base::Message;
using base::MessageIcon;
using base::OpenFileQuestion;

namespace {

// Skips the leading dot, so ".orx" becomes "orx"; the constant must not be empty.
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

std::optional<Message> ValidateForm(const FormState& form) {
  // An empty destination matters only while generate is ticked.
  if (form.parameters_file.empty() || form.configuration_file.empty() ||
      (form.generate && form.destination_folder.empty())) {
    return Message(MessageIcon::kError, kErrorCaption, kFillAllFields);
  }
  return std::nullopt;
}

OpenFileQuestion FileQuestion(const FormState& form, BrowseField field) {
  const bool parameters = field == BrowseField::kParametersFile;
  const std::string& path = parameters ? form.parameters_file : form.configuration_file;
  OpenFileQuestion question;
  // "/work/a.par" opens in "/work"; an empty path gives an empty folder.
  question.initial_folder = std::filesystem::path(path).parent_path().string();
  question.filters = {parameters ? FileFilter{"par Files", {"*.par"}}
                                 : FileFilter{"xml Files", {"*.xml"}}};
  return question;
}

FolderQuestion DestinationQuestion(const FormState& form) { return {"", form.destination_folder}; }

void TakeBrowseAnswer(FormState& form, BrowseField field,
                      const std::optional<std::string>& answer) {
  switch (field) {
    case BrowseField::kParametersFile:
      if (answer) form.parameters_file = *answer;
      break;
    case BrowseField::kConfigurationFile:
      if (answer) form.configuration_file = *answer;
      break;
    case BrowseField::kDestinationFolder:
      // Unlike the file fields, no answer clears the folder, and with generate ticked
      // ValidateForm() then refuses the form.
      form.destination_folder = answer.value_or("");
      break;
  }
}

EnabledControls ControlsEnabled(const FormState& form) {
  // In member order: inputs, destination, convert. A running conversion disables all three.
  return {!form.running, !form.running && form.generate, !form.running};
}

std::string GenerateCaption() { return "Generate " + ExtensionName() + " file"; }

std::string DestinationCaption() { return ExtensionName() + " destination folder"; }

}  // namespace frontend
