#pragma once
// Whether standard input is a terminal, which decides if a program may ask
// its questions on the console. Implemented in terminal_posix.cc.

namespace base {

bool StandardInputIsTerminal();

}  // namespace base
