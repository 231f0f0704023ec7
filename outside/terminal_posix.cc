/*
 * Uses isatty on descriptor 0, so piped or redirected input gives false.
 */
#include <unistd.h>

#include "outside/terminal.h"

namespace outside {

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

}  // namespace outside
