#pragma once
// Datagrams of the two families that list devices by MAC address (K40/K46/K48
// and QTE). Both use one layout and differ in their tags and in the BOOTP
// flag, which only QTE devices have.
//
//   read request   4 bytes  tag "K40R" / "QteR"
//   read reply    26 bytes  tag, MAC(6), IP, netmask, gateway (dotted order),
//                           flags 32-bit most significant byte first
//                           (0x10 DHCP, 0x08 BOOTP)
//   write request 26 bytes  "K40W" / "QteW", MAC, IP, netmask, gateway
//                           (reversed order), flags least significant byte
//                           first: 0x27 | 0x10 DHCP | 0x08 BOOTP
//   write reply    4 bytes  the write tag

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "nodeaddr/address.h"

namespace nodeaddr {

struct MacListCodec {
  char read_tag[5];
  char write_tag[5];
  bool has_bootp;
};
extern const MacListCodec kK40Codec;
extern const MacListCodec kQteCodec;

// What a device reports, addresses in dotted order.
struct MacRecord {
  Ip4 ip{}, netmask{}, gateway{};
  Mac mac{};
  bool dhcp = false;
  bool bootp = false;
};

// What a write request asks for; addresses as numeric values.
struct MacWrite {
  Mac mac{};
  std::uint32_t ip = 0, netmask = 0, gateway = 0;
  bool dhcp = false;
  bool bootp = false;
};

inline constexpr std::size_t kMacListReplySize = 26;
inline constexpr std::uint8_t kDhcpFlag = 0x10;
inline constexpr std::uint8_t kBootpFlag = 0x08;

Bytes BuildReadRequest(const MacListCodec& codec);
std::optional<MacRecord> ParseReadReply(const MacListCodec& codec, ByteView datagram);
Bytes BuildWriteRequest(const MacListCodec& codec, const MacWrite& write);
bool IsWriteReply(const MacListCodec& codec, ByteView datagram);

// The device's side, for the simulators.
bool IsReadRequest(const MacListCodec& codec, ByteView datagram);
Bytes BuildReadReply(const MacListCodec& codec, const MacRecord& record);
std::optional<MacWrite> ParseWriteRequest(const MacListCodec& codec, ByteView datagram);
Bytes BuildWriteReply(const MacListCodec& codec);

// True when `datagram` starts with the 4 characters of `tag`.
bool StartsWithTag(ByteView datagram, const char* tag, std::size_t size);

}  // namespace nodeaddr
