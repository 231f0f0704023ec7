#pragma once

// Every text par2zte shows, in one place. Callers depend on them to the
// character (scripts and the front end read this program's output).

namespace par2zte::text {

inline constexpr const char kProgramName[] = "PAR2ZTE";
// Appended to the parameter file name (minus its last four characters) when
// no output file is given.
inline constexpr const char kConfigurationExtension[] = ".orx";

inline constexpr const char kUsage[] = " {ztt_path | @xml_path} file_in [file_out]";
inline constexpr const char kNotEnoughParameters[] = "Not enough parameters.";
inline constexpr const char kCannotOpenParFile[] = "Cannot open par file. Error ";
inline constexpr const char kPostLoadError[] = "Post load error ";
inline constexpr const char kConversionStarted[] = " - Conversion started";
inline constexpr const char kConversionCompleted[] = "par2zte - Conversion completed.";
inline constexpr const char kConversionError[] = "conversion error.";

inline constexpr const char kWrongZttFileName[] = "Warning: Wrong ztt file name";
inline constexpr const char kLookupNotLoaded[] = "Warning: Xml file for template value not loaded.";
inline constexpr const char kLookupNotReady[] = "Warning: Xml file for template value not ready.";
inline constexpr const char kVersionNotFound[] =
    "Warning: Ztt file name corresponding to Par file version not found.";
inline constexpr const char kQuestionCaption[] = "Warning";
inline constexpr const char kQuestion[] =
    "Ztt file not found.\nDo you want to search for another one?";
inline constexpr const char kConversionAborted[] = "Conversion aborted.";
inline constexpr const char kSelectionAborted[] = "Warning: Ztt file selection aborted.";
inline constexpr const char kManuallySelected[] = "Ztt file manually selected.";
inline constexpr const char kNoToolsRoot[] =
    "Error: Installation Path not found (update your catalog version)";

inline constexpr const char kFileDialogCaption[] = "Open";
inline constexpr const char kTemplateFilterName[] = "ztt Files";
inline constexpr const char kTemplateFilterPattern[] = "*.ztt";
inline constexpr const char kRefusalCaption[] = "Par2Zte";
inline constexpr const char kRefusal[] = "Select a .ztt file from ";

// Lines that add what and where to the fixed texts start with the program's
// name, so they stand out wherever the output ends up.
inline constexpr const char kMessagePrefix[] = "par2zte: ";
inline constexpr const char kHelp[] =
    "Writes a device configuration (.orx) from a parameter file and its device template.\n"
    "  ztt_path   the device template (.ztt)\n"
    "  @xml_path  a lookup file that names the template for each parameter file version\n"
    "  file_in    the parameter file (.par)\n"
    "  file_out   the configuration to write; default: file_in with .orx for its last four\n"
    "             characters\n"
    "Template references are relative to $VADAVURADIZA/Catalog; VADAVURADIZA names the\n"
    "tools root. When no template is found the user is asked (a dialog, or the terminal).\n"
    "Exit codes: 0 written, 1 wrong command line, 2 parameter file not loadable,\n"
    "3 conversion failed or aborted.\n";

inline constexpr const char kOutputNotWritable[] = "Error: Output file not writable.";
inline constexpr const char kOutputNotReady[] = "Error: Document not ready (output).";
inline constexpr const char kCannotLoadTemplate[] = "ERROR: Can not load ZTT file ";

}  // namespace par2zte::text
