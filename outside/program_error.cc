/*
 * Writes one-line reports of internal errors; the overload without a stream hands std::cerr to the
 * other.
 */
#include "outside/program_error.h"

#include <iostream>

namespace outside {

void ProgramError(std::ostream& out, std::string_view module, int line, std::string_view text) {
  // std::endl flushes, so the report is out before the program goes on.
  out << "PROGRAM ERROR in " << module << ", line " << line << ": " << text << std::endl;
}

void ProgramError(std::string_view module, int line, std::string_view text) {
  ProgramError(std::cerr, module, line, text);
}

}  // namespace outside
