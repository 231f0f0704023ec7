/*
 * Encodes and decodes both ends of the exchange with MAC-listed devices, with a codec supplying
 * the tags and the BOOTP switch so one set of functions serves two families. Read and write
 * messages come in the same two lengths, 4 and 26 bytes, so a message is told apart by its length
 * and tag together. Addresses travel in dotted order from the device and reversed to it.
 */
#include "nodeaddr/mac_list_datagrams.h"

#include <algorithm>
#include <cstring>

namespace nodeaddr {

const MacListCodec kK40Codec = {"K40R", "K40W", false};
const MacListCodec kQteCodec = {"QteR", "QteW", true};

namespace {

constexpr std::size_t kTagSize = 4;
constexpr std::uint8_t kWriteFlagsBase = 0x27;

// Copies four characters and so leaves out the terminating null of the codec's five-character
// arrays.
Bytes Tag(const char* tag) { return Bytes(tag, tag + kTagSize); }

}  // namespace

bool StartsWithTag(ByteView datagram, const char* tag, std::size_t size) {
  return datagram.size() >= size && std::memcmp(datagram.data(), tag, size) == 0;
}

Bytes BuildReadRequest(const MacListCodec& codec) { return Tag(codec.read_tag); }

std::optional<MacRecord> ParseReadReply(const MacListCodec& codec, ByteView d) {
  if (d.size() != kMacListReplySize || !StartsWithTag(d, codec.read_tag, kTagSize)) {
    return std::nullopt;
  }
  MacRecord record;
  std::copy_n(d.data() + 4, 6, record.mac.begin());
  std::copy_n(d.data() + 10, 4, record.ip.begin());
  std::copy_n(d.data() + 14, 4, record.netmask.begin());
  std::copy_n(d.data() + 18, 4, record.gateway.begin());
  std::uint8_t flags = d[25];
  record.dhcp = (flags & kDhcpFlag) != 0;
  // A codec without BOOTP ignores the bit, so such a record reports false whatever the device
  // sent.
  record.bootp = codec.has_bootp && (flags & kBootpFlag) != 0;
  return record;
}

Bytes BuildWriteRequest(const MacListCodec& codec, const MacWrite& write) {
  Bytes out = Datagram(Tag(codec.write_tag), kMacListReplySize);
  std::copy(write.mac.begin(), write.mac.end(), out.begin() + 4);
  PutValue(out.data() + 10, write.ip, ByteOrder::kReversed);
  PutValue(out.data() + 14, write.netmask, ByteOrder::kReversed);
  PutValue(out.data() + 18, write.gateway, ByteOrder::kReversed);
  // The base has neither option bit set, so each can be added with an OR: 0x27 | 0x10 is 0x37.
  std::uint8_t flags = kWriteFlagsBase;
  if (write.dhcp) flags |= kDhcpFlag;
  if (codec.has_bootp && write.bootp) flags |= kBootpFlag;
  out[22] = flags;
  return out;
}

bool IsWriteReply(const MacListCodec& codec, ByteView d) {
  return d.size() == kTagSize && StartsWithTag(d, codec.write_tag, kTagSize);
}

bool IsReadRequest(const MacListCodec& codec, ByteView d) {
  // A read reply opens with the same tag, so the length of exactly 4 is what marks a request.
  return d.size() == kTagSize && StartsWithTag(d, codec.read_tag, kTagSize);
}

Bytes BuildReadReply(const MacListCodec& codec, const MacRecord& record) {
  Bytes out = Tag(codec.read_tag);
  out.insert(out.end(), record.mac.begin(), record.mac.end());
  out.insert(out.end(), record.ip.begin(), record.ip.end());
  out.insert(out.end(), record.netmask.begin(), record.netmask.end());
  out.insert(out.end(), record.gateway.begin(), record.gateway.end());
  std::uint8_t flags = (record.dhcp ? kDhcpFlag : 0) | (record.bootp ? kBootpFlag : 0);
  // The most significant byte goes first, so the flags land at offset 25, where ParseReadReply
  // looks.
  out.insert(out.end(), {0, 0, 0, flags});
  return out;
}

std::optional<MacWrite> ParseWriteRequest(const MacListCodec& codec, ByteView d) {
  if (d.size() != kMacListReplySize || !StartsWithTag(d, codec.write_tag, kTagSize)) {
    return std::nullopt;
  }
  MacWrite write;
  std::copy_n(d.data() + 4, 6, write.mac.begin());
  write.ip = GetValue(d.data() + 10, ByteOrder::kReversed);
  write.netmask = GetValue(d.data() + 14, ByteOrder::kReversed);
  write.gateway = GetValue(d.data() + 18, ByteOrder::kReversed);
  write.dhcp = (d[22] & kDhcpFlag) != 0;
  write.bootp = (d[22] & kBootpFlag) != 0;
  return write;
}

Bytes BuildWriteReply(const MacListCodec& codec) { return Tag(codec.write_tag); }

}  // namespace nodeaddr
