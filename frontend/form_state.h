// What the par2zttW dialog holds and decides, without any widget: the
// fields, whether Convert may start, which controls are enabled, what the
// browse buttons ask and do with the answer, and the captions built from the
// configuration file extension.
#pragma once

#include <optional>
#include <string>

#include "frontend/settings_file.h"
#include "base/prompts.h"

namespace frontend {

inline constexpr const char* kErrorCaption = "par2zttW - Error";
inline constexpr const char* kFillAllFields = "Fill all input fields.";
// Extension of the device configuration files par2zte writes.
inline constexpr const char* kConfigurationExtension = ".orx";

struct FormState {
  std::string parameters_file;
  std::string configuration_file;
  bool generate = true;  // ticked at start
  std::string destination_folder;
  bool running = false;

  bool operator==(const FormState&) const = default;
};

// The form as it starts: the remembered fields, generate ticked.
FormState InitialForm(const RememberedFields& remembered);
// The fields to remember at Convert.
RememberedFields FieldsToRemember(const FormState& form);

// The message that refuses Convert ("Fill all input fields.", captioned
// "par2zttW - Error") when the parameter file or the configuration file is
// empty, or generate is ticked and the destination folder is empty; nullopt
// when Convert may start.
std::optional<base::Message> ValidateForm(const FormState& form);

enum class BrowseField { kParametersFile, kConfigurationFile, kDestinationFolder };

// What a browse button asks: for the parameter file a "*.par" file and for
// the configuration file an "*.xml" file, starting in the folder of the
// current path; for the destination a folder, starting at the current one.
base::OpenFileQuestion FileQuestion(const FormState& form, BrowseField field);
base::FolderQuestion DestinationQuestion(const FormState& form);

// The form after a browse button's answer. A cancelled file dialog keeps the
// path; a cancelled folder browser empties the folder, so the field only ever
// shows a folder the user chose.
void TakeBrowseAnswer(FormState& form, BrowseField field, const std::optional<std::string>& answer);

struct EnabledControls {
  bool inputs;       // the two file rows and the generate check box
  bool destination;  // destination label, edit and browse button
  bool convert;      // Convert: never while a conversion runs
};
EnabledControls ControlsEnabled(const FormState& form);

// "Generate orx file" and "orx destination folder": the extension without
// its dot.
std::string GenerateCaption();
std::string DestinationCaption();

}  // namespace frontend
