#include <windows.h>

#include "base/terminal.h"

namespace base {

// A console answers GetConsoleMode; a pipe, a file or the null device does
// not.
bool StandardInputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

}  // namespace base
