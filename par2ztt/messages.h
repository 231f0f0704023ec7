// par2ztt reports on standard output (its callers read it there). The fixed
// texts stand where they are used; lines that add what and where start with
// the program's name, so they stand out wherever the output ends up.
#pragma once

namespace par2ztt {

inline constexpr const char kMessagePrefix[] = "par2ztt: ";

}  // namespace par2ztt
