// The bytes that cross the line between the downloader and the drive's boot
// code, and the record packet both sides build and check.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace kld58 {

inline constexpr std::uint8_t kSyncByte = 0x00;
inline constexpr std::uint8_t kSyncAnswer = 0xC5;
inline constexpr std::uint8_t kBootEndByte = 0x00;
inline constexpr std::uint8_t kBootEndAnswer = '!';
inline constexpr std::uint8_t kLoaderOpcode = 0x01;
inline constexpr std::uint8_t kStartLoaderByte = 0x10;
inline constexpr std::uint8_t kClearOffsetsByte = 'R';
inline constexpr std::uint8_t kEraseByte = 'P';
inline constexpr std::uint8_t kApplicationOpcode = 'Q';
inline constexpr std::uint8_t kVerifyByte = 0xD2;
inline constexpr std::uint8_t kFlashCheckSeed = 0xA5;

// Record packet: opcode, address bits 0-23 least significant first, n, 0x00,
// n data bytes, then the XOR of all bytes before it. Length n + 7.
inline constexpr std::size_t kPacketHeaderSize = 6;
inline constexpr std::size_t kPacketOverhead = 7;

// The boot image fills drive addresses 0xFA40 up to (not including) 0xFE00.
inline constexpr std::uint32_t kBootImageStart = 0xFA40;
inline constexpr std::uint32_t kBootImageEnd = 0xFE00;
inline constexpr std::size_t kBootImageSize = kBootImageEnd - kBootImageStart;  // 960
using BootImage = std::array<std::uint8_t, kBootImageSize>;

std::uint8_t XorOf(const std::uint8_t* bytes, std::size_t size);

// Builds a record packet; higher address bits than 23 are dropped.
std::vector<std::uint8_t> BuildRecordPacket(std::uint8_t opcode, std::uint32_t address,
                                            const std::uint8_t* data, std::size_t count);

class SRecordReader;

// Fills `image` from the boot file: zeros, then every data record copied at
// address - 0xFA40. A record must start at 0xFA40 or above and end below
// 0xFDFF (address + n < 0xFE00), so the image's last byte stays 0x00. A
// malformed file or a record outside the window fails at its line.
base::Result LoadBootImage(SRecordReader& reader, BootImage* image);

}  // namespace kld58
