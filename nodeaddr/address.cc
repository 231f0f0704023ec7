/*
 * Converts between address text, 32-bit values and bytes, and checks what a user typed. Address
 * parsing goes through ParseAddressValue, whose result has the first number in the top byte; the
 * netmask and gateway checks do their arithmetic on that value, and PutValue lays it out in either
 * byte order. No state is kept between calls, and bad input is reported by nullopt, false or a
 * message id.
 */
#include "nodeaddr/address.h"

#include <algorithm>
#include <cstdio>

#include "nodeaddr/messages.h"

namespace nodeaddr {

namespace {

std::optional<int> ParseByte(std::string_view field) {
  if (field.size() > 3) {
    // Leading zeros are still a number ("0010"); anything longer than that
    // with a non-zero digit is above 255.
    std::size_t zeros = field.find_first_not_of('0');
    // The field is all zeros; one is kept, so "0000" reads as 0 and not as an empty field.
    if (zeros == std::string_view::npos) zeros = field.size() - 1;
    field.remove_prefix(std::min(zeros, field.size() - 1));
    // At most three digits go on, so the sum below cannot exceed 999 and never overflows.
    if (field.size() > 3) return std::nullopt;
  }
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 255) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint32_t> ParseAddressValue(std::string_view text) {
  std::uint32_t value = 0;
  int fields = 0;
  std::size_t start = 0;
  // With `<=` an empty field at the very end is visited too; `start` then becomes size + 1 and
  // ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('.', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view field = text.substr(start, end - start);
    start = end + 1;
    if (field.empty()) continue;
    std::optional<int> number = ParseByte(field);
    // A fifth number must fail before the shift, which would push the first one out of the value.
    if (!number || fields == 4) return std::nullopt;
    value = (value << 8) | static_cast<std::uint32_t>(*number);
    ++fields;
  }
  if (fields != 4) return std::nullopt;
  return value;
}

std::optional<Ip4> ParseAddress(std::string_view text, ByteOrder order) {
  std::optional<std::uint32_t> value = ParseAddressValue(text);
  if (!value) return std::nullopt;
  Ip4 bytes;
  PutValue(bytes.data(), *value, order);
  return bytes;
}

bool IsValidNetmask(std::string_view netmask) {
  std::optional<std::uint32_t> value = ParseAddressValue(netmask);
  if (!value) return false;
  // Ones from the top, zeros below: the inverse plus one is a power of two.
  std::uint32_t host_bits = ~*value;
  return (host_bits & (host_bits + 1)) == 0;
}

bool IsValidGateway(std::string_view ip, std::string_view netmask, std::string_view gateway) {
  std::optional<std::uint32_t> i = ParseAddressValue(ip);
  std::optional<std::uint32_t> m = ParseAddressValue(netmask);
  std::optional<std::uint32_t> g = ParseAddressValue(gateway);
  if (!i || !m || !g) return false;
  // Unsigned wrap-around is wanted: a /31 or /32 mask has no host range and
  // gives low > high.
  std::uint32_t low = (*i & *m) + 1;
  std::uint32_t high = low + ~*m - 2;
  return low <= *g && *g <= high;
}

CheckedAddresses CheckAddresses(std::string_view ip, std::string_view netmask, std::string& gateway,
                                std::string_view gateway_default) {
  CheckedAddresses result;
  std::optional<std::uint32_t> i = ParseAddressValue(ip);
  // The early returns leave the three addresses at 0; they are filled only when all checks pass.
  if (!i) return {kIpSyntaxError};
  if (!IsValidNetmask(netmask)) return {kNetmaskSyntaxError};
  // Done after the IP and netmask checks, so `gateway` stays untouched when those fail. The
  // default gets no exemption from the range check.
  if (gateway.empty()) gateway = std::string(gateway_default);
  if (!IsValidGateway(ip, netmask, gateway)) return {kGatewaySyntaxError};
  result.ip = *i;
  result.netmask = *ParseAddressValue(netmask);
  result.gateway = *ParseAddressValue(gateway);
  return result;
}

std::string FormatAddress(std::span<const std::uint8_t, 4> b) {
  char text[16];
  std::snprintf(text, sizeof text, "%i.%i.%i.%i", b[0], b[1], b[2], b[3]);
  return text;
}

std::string FormatAddress(std::uint32_t value) {
  Ip4 bytes;
  PutValue(bytes.data(), value, ByteOrder::kDotted);
  return FormatAddress(bytes);
}

std::string FormatMac(std::span<const std::uint8_t, 6> m, char separator) {
  char text[18];
  std::snprintf(text, sizeof text, "%02X%c%02X%c%02X%c%02X%c%02X%c%02X", m[0], separator, m[1],
                separator, m[2], separator, m[3], separator, m[4], separator, m[5]);
  return text;
}

std::optional<Mac> ParseMac(std::string_view text) {
  if (text.size() != 17) return std::nullopt;
  Mac mac;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (int i = 0; i < 6; ++i) {
    int high = hex(text[i * 3]), low = hex(text[i * 3 + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // No separator follows the last pair; `i < 5` keeps the index from reaching 17, one past the
    // end.
    if (i < 5 && text[i * 3 + 2] != ':' && text[i * 3 + 2] != '-') return std::nullopt;
    mac[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return mac;
}

Bytes Datagram(const Bytes& head, std::size_t size) {
  // A head longer than `size` is kept whole, so the copy cannot run past the end.
  Bytes out(std::max(size, head.size()), 0);
  std::copy(head.begin(), head.end(), out.begin());
  return out;
}

void PutValue(std::uint8_t* out, std::uint32_t value, ByteOrder order) {
  for (int i = 0; i < 4; ++i) {
    // 0xC0A8000A is written as C0 A8 00 0A when dotted and as 0A 00 A8 C0 when reversed.
    int shift = order == ByteOrder::kDotted ? 24 - 8 * i : 8 * i;
    out[i] = static_cast<std::uint8_t>(value >> shift);
  }
}

std::uint32_t GetValue(const std::uint8_t* in, ByteOrder order) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    int shift = order == ByteOrder::kDotted ? 24 - 8 * i : 8 * i;
    // Widened before the shift: as a promoted int, a byte of 0x80 or more shifted by 24 would
    // reach the sign bit.
    value |= static_cast<std::uint32_t>(in[i]) << shift;
  }
  return value;
}

}  // namespace nodeaddr
