// How long data takes on the download's serial line, from the protocol's
// framing: the help's estimate and the progress line's times.
#pragma once

#include <cstdint>
#include <string>

namespace kld58 {

// Seconds the application phase needs on the line for `data_bytes` of
// firmware in records of `record_data` bytes at `baud_rate`: each record goes
// out as a packet of n + 7 bytes and is answered by one byte before the next
// one goes; every byte takes 10 bits (start bit, 8 data bits, stop bit). The
// drive's own time to program a record comes on top.
double FirmwareLineSeconds(std::uint64_t data_bytes, int record_data, int baud_rate);

// For the helps: "512 KiB of firmware in 32-byte records take 11:23
// (minutes:seconds) on the line at 9600 baud".
std::string FirmwareTimeExample(int baud_rate);

// "m:ss", or "h:mm:ss" from an hour on, of `seconds` rounded to whole ones.
std::string FormatDuration(double seconds);

}  // namespace kld58
