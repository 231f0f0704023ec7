#include "downloader/wire.h"

#include <algorithm>
#include <cstdio>

#include "downloader/srecord_reader.h"

namespace kld58 {

// Returns 0 for no bytes. Over a packet including its checksum the result is also 0, because equal
// values cancel.
std::uint8_t XorOf(const std::uint8_t* bytes, std::size_t size) {
  std::uint8_t result = 0;
  for (std::size_t i = 0; i < size; ++i) result ^= bytes[i];
  return result;
}

// `count` must not exceed 255, as its field is one byte. Opcode 0x01, address 0xFA40 and the
// single byte 0x12 give 01 40 FA 00 01 00 12 and the checksum A8.
std::vector<std::uint8_t> BuildRecordPacket(std::uint8_t opcode, std::uint32_t address,
                                            const std::uint8_t* data, std::size_t count) {
  std::vector<std::uint8_t> packet;
  packet.reserve(count + kPacketOverhead);
  packet.push_back(opcode);
  packet.push_back(static_cast<std::uint8_t>(address));
  packet.push_back(static_cast<std::uint8_t>(address >> 8));
  packet.push_back(static_cast<std::uint8_t>(address >> 16));
  packet.push_back(static_cast<std::uint8_t>(count));
  packet.push_back(0x00);
  packet.insert(packet.end(), data, data + count);
  packet.push_back(XorOf(packet.data(), packet.size()));
  return packet;
}

base::Result LoadBootImage(SRecordReader& reader, BootImage* image) {
  image->fill(0x00);
  base::Result result;
  for (;;) {
    const int count = reader.ReadRecord();
    if (count == 0) {
      result.ok = true;
      return result;
    }
    if (count < 0) return reader.problem();
    // 64 bits: a 32-bit S3 address plus the count must not wrap.
    const std::uint64_t start = reader.address();
    const std::uint64_t end = start + static_cast<std::uint64_t>(count);
    if (start < kBootImageStart || end >= kBootImageEnd) {
      char where[96];
      std::snprintf(where, sizeof where,
                    "record of %d bytes at 0x%llX is outside the boot area 0xFA40-0xFDFE", count,
                    static_cast<unsigned long long>(start));
      result.Fail(reader.place(), where);
      return result;
    }
    std::copy(reader.data(), reader.data() + count, image->begin() + (start - kBootImageStart));
  }
}

}  // namespace kld58
