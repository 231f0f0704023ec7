/*
 * Builds S-record text from bytes: FormatSRecord makes one line, keeping a running sum beside the
 * digits it appends, and FormatSRecordFile joins a header, data lines and a termination record
 * that repeats the load address.
 */
#include "downloader/sim/srecord_writer.h"

#include <algorithm>
#include <cstdio>

namespace kld58 {

namespace {

int AddressBytes(char kind) {
  switch (kind) {
    case '2':
    case '6':
    case '8':
      return 3;
    case '3':
    case '7':
      return 4;
    default:
      return 2;
  }
}

void AppendHex(std::string* out, unsigned value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value & 0xFFu);
  out->append(digits, 2);
}

}  // namespace

std::string FormatSRecord(char kind, std::uint32_t address, const std::vector<std::uint8_t>& data) {
  const int address_bytes = AddressBytes(kind);
  // The count includes the checksum byte: three data bytes in an S1 record give 2 + 3 + 1 = 6.
  const unsigned count = static_cast<unsigned>(address_bytes + data.size() + 1);
  std::string line = {'S', kind};
  unsigned sum = count;
  AppendHex(&line, count);
  for (int i = address_bytes - 1; i >= 0; --i) {
    const unsigned byte = (address >> (8 * i)) & 0xFFu;
    sum += byte;
    AppendHex(&line, byte);
  }
  for (std::uint8_t byte : data) {
    sum += byte;
    AppendHex(&line, byte);
  }
  // AppendHex keeps the low byte: for S1 at 0x0100 with 12 34 56 the sum is 0xA3 and the checksum
  // 5C.
  AppendHex(&line, ~sum);
  return line;
}

std::string FormatSRecordFile(std::uint32_t address, const std::vector<std::uint8_t>& data,
                              int per_line) {
  const std::size_t step = static_cast<std::size_t>(std::max(1, per_line));
  // This sum is the address after the last byte, so data ending at 0xFFFF gives 0x10000 and still
  // fits S1.
  const bool wide = address + data.size() > 0x10000;
  std::string text = FormatSRecord('0', 0, {'K', 'L', 'D', '5', '8'}) + "\n";
  for (std::size_t offset = 0; offset < data.size(); offset += step) {
    const std::size_t n = std::min(step, data.size() - offset);
    const std::vector<std::uint8_t> chunk(data.begin() + static_cast<long>(offset),
                                          data.begin() + static_cast<long>(offset + n));
    text += FormatSRecord(wide ? '2' : '1', address + static_cast<std::uint32_t>(offset), chunk);
    text += "\n";
  }
  text += FormatSRecord(wide ? '8' : '9', address, {}) + "\n";
  return text;
}

}  // namespace kld58
