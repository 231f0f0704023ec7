// The line rates the drive's boot code understands, in the order of the baud
// list. The settings, the dialog, the command line tool, the serial port and
// the simulator all take them from here, so an index means the same rate
// everywhere.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kld58 {

inline constexpr std::array<int, 5> kBaudRates = {9600, 19200, 38400, 57600, 115200};

// The rate at `baud_index` (0 = 9600 .. 4 = 115200); 0 for any other index.
int BaudRateForIndex(int baud_index);
// The index of `rate` in the list; -1 when it is not one of the rates.
int BaudIndexForRate(int rate);
// The texts of the baud list ("9600" .. "115200"), in index order.
const std::vector<std::string>& BaudTexts();

}  // namespace kld58
