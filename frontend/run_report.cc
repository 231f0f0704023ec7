#include "frontend/run_report.h"

namespace frontend {

std::string StartFailureReason(const std::filesystem::path& program,
                               const std::string& system_reason) {
  std::error_code ec;
  if (!std::filesystem::exists(program, ec)) {
    return "par2zttW: " + program.string() + " does not exist\n";
  }
  return "par2zttW: " + program.string() + " cannot be run: " + system_reason + "\n";
}

std::string FinishedLine(bool ended_by_signal, int code) {
  if (ended_by_signal) return "par2ztt failed: ended by signal " + std::to_string(code);
  return std::string("par2ztt ") + (code == 0 ? "succeeded" : "failed") + " with exit code " +
         std::to_string(code);
}

std::string EndOfRunText(OutputDecoder& decoder, bool ended_by_signal, int code) {
  std::string text = decoder.Finish();
  if (!decoder.AtLineStart()) text += '\n';
  return text + FinishedLine(ended_by_signal, code) + "\n";
}

}  // namespace frontend
