// For the POSIX files of the downloader that set up a terminal line (the
// serial port and the simulator's line): the termios speed of each rate of
// the baud list.
#pragma once

#include <termios.h>

namespace kld58 {

// The termios speed of `rate`; false when the rate is not in the baud list.
bool TermiosSpeedForRate(int rate, speed_t* speed);

}  // namespace kld58
