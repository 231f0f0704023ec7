/*
 * Builds and recognises the CTL500 datagrams. One header builder serves the short read request and
 * the 28-byte packets, and one signature test guards both readers, which check the exact size as
 * well before they look at further bytes. The parser passes the command through unjudged; what it
 * means is left to the caller.
 */
#include "nodeaddr/ctl500_datagrams.h"

#include <algorithm>
#include <cstring>

namespace nodeaddr {

namespace {

constexpr std::uint8_t kSignature[6] = {0x73, 0xDB, 0x67, 0x88, 0x55, 0xAA};
constexpr std::size_t kHeaderSize = 8;

Bytes Header(Ctl500Command command) {
  Bytes out(std::begin(kSignature), std::end(kSignature));
  out.push_back(static_cast<std::uint8_t>(command));
  out.push_back(0);
  return out;
}

bool HasSignature(ByteView d) {
  return d.size() >= sizeof kSignature && std::memcmp(d.data(), kSignature, sizeof kSignature) == 0;
}

}  // namespace

Bytes BuildCtl500ReadRequest() { return Header(Ctl500Command::kRead); }

Bytes BuildCtl500Packet(const Ctl500Packet& packet) {
  // The buffer needs its full 28 bytes before the writes below, which go to fixed offsets up to
  // byte 27.
  Bytes out = Datagram(Header(static_cast<Ctl500Command>(packet.command)), kCtl500PacketSize);
  std::copy(packet.mac.begin(), packet.mac.end(), out.begin() + 8);
  out[14] = packet.node;
  PutValue(out.data() + 16, packet.ip, ByteOrder::kReversed);
  PutValue(out.data() + 20, packet.netmask, ByteOrder::kReversed);
  PutValue(out.data() + 24, packet.gateway, ByteOrder::kReversed);
  return out;
}

std::optional<Ctl500Packet> ParseCtl500Packet(ByteView d) {
  if (d.size() != kCtl500PacketSize || !HasSignature(d)) return std::nullopt;
  Ctl500Packet packet;
  packet.command = d[6];
  std::copy_n(d.data() + 8, 6, packet.mac.begin());
  packet.node = d[14];
  packet.ip = GetValue(d.data() + 16, ByteOrder::kReversed);
  packet.netmask = GetValue(d.data() + 20, ByteOrder::kReversed);
  packet.gateway = GetValue(d.data() + 24, ByteOrder::kReversed);
  return packet;
}

bool IsCtl500ReadRequest(ByteView d) {
  return d.size() == kHeaderSize && HasSignature(d) &&
         d[6] == static_cast<std::uint8_t>(Ctl500Command::kRead);
}

}  // namespace nodeaddr
