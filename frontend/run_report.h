// What par2zttW adds to the converter's own output: the line for a converter
// that cannot be started, and one closing line that says how it ended, so
// that a user need not read the whole log.
#pragma once

#include <filesystem>
#include <string>

#include "frontend/output_decoder.h"

namespace frontend {

inline constexpr const char* kUnableToRun = "FATAL ERROR: unable to run par2ztt\n";

// The line after kUnableToRun when `program` would not start: it is missing
// ("par2zttW: <program> does not exist"), or it is there and the system
// refused to run it ("par2zttW: <program> cannot be run: <system_reason>").
std::string StartFailureReason(const std::filesystem::path& program,
                               const std::string& system_reason);

// "par2ztt succeeded with exit code 0", "par2ztt failed with exit code N",
// or for a converter ended by a signal "par2ztt failed: ended by signal N".
std::string FinishedLine(bool ended_by_signal, int code);

// The text that closes a run's output: what `decoder` still holds, a line
// end when the output stopped inside a line, and the finished line.
std::string EndOfRunText(OutputDecoder& decoder, bool ended_by_signal, int code);

}  // namespace frontend
