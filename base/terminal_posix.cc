#include <unistd.h>

#include "base/terminal.h"

namespace base {

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

}  // namespace base
