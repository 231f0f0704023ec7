#pragma once
// Datagrams of the CTL500/ETX200/OKTA family. Every packet starts with the
// signature 73 DB 67 88 55 AA, a command byte and a zero byte. The read
// request is that header alone; every other packet is 28 bytes:
//
//   8  MAC(6)   14 node number   15 zero   16 IP   20 netmask   24 gateway
//
// with the three addresses in reversed order (last number first).

#include <cstdint>
#include <optional>

#include "nodeaddr/mac_list_datagrams.h"

namespace nodeaddr {

enum class Ctl500Command : std::uint8_t {
  kRead = 0x01,
  kReadAnswer = 0x02,
  kChange = 0x03,
  kChangeConfirmed = 0x04,
  kChangeRefused = 0x05,
};

struct Ctl500Packet {
  std::uint8_t command = 0;  // kept as received: answers may carry any value
  Mac mac{};
  std::uint8_t node = 0;
  std::uint32_t ip = 0, netmask = 0, gateway = 0;  // numeric values
};

inline constexpr std::size_t kCtl500PacketSize = 28;

Bytes BuildCtl500ReadRequest();
// A 28-byte packet (a change request, or an answer in the simulators).
Bytes BuildCtl500Packet(const Ctl500Packet& packet);
// Any 28-byte packet with the signature; nullopt for everything else.
std::optional<Ctl500Packet> ParseCtl500Packet(ByteView datagram);
bool IsCtl500ReadRequest(ByteView datagram);

}  // namespace nodeaddr
