// Writes Motorola S-record lines, for generated firmware files in tests and
// benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kld58 {

// One record line without its line feed: kind '0'..'9' ('1', '2', '3' carry
// 2, 3 or 4 address bytes; '0', '5', '9' use 2; '6', '8' 3; '7' 4), the count,
// the address, the data and the ones' complement checksum, in upper case.
std::string FormatSRecord(char kind, std::uint32_t address, const std::vector<std::uint8_t>& data);

// A whole S1/S2 file of `data` loaded at `address`, `per_line` data bytes to
// a line, with an S0 header and a termination record. S2 is used when the
// data reaches above 0xFFFF.
std::string FormatSRecordFile(std::uint32_t address, const std::vector<std::uint8_t>& data,
                              int per_line);

}  // namespace kld58
