#pragma once
// IPv4 address texts as the dialogs read and check them, and the texts they
// show for received addresses.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nodeaddr {

using Ip4 = std::array<std::uint8_t, 4>;
using Mac = std::array<std::uint8_t, 6>;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Dotted: the first number in byte 0. Reversed: the first number in byte 3,
// so the bytes read as a little-endian integer give the address's value.
enum class ByteOrder { kDotted, kReversed };

// Four whole decimal numbers 0..255 separated by "."; empty fields are
// skipped ("1..2.3.4" reads as 1.2.3.4). Only digits are taken, so a sign or
// a blank fails the parse.
std::optional<Ip4> ParseAddress(std::string_view text, ByteOrder order);
// The address's numeric value, first number most significant.
std::optional<std::uint32_t> ParseAddressValue(std::string_view text);

// Once a 1 bit is seen (from bit 0 upward) every higher bit is 1. An
// unparsable text is not a netmask.
bool IsValidNetmask(std::string_view netmask);
// The gateway lies in the host range of the IP's subnet: network + 1 up to
// broadcast - 1.
bool IsValidGateway(std::string_view ip, std::string_view netmask, std::string_view gateway);

// The checks before a write, in their order. `gateway` empty is replaced by
// `gateway_default` (and the caller shows the replaced text).
struct CheckedAddresses {
  int message_id = 0;  // 0 when all passed, else the status string to show
  std::uint32_t ip = 0, netmask = 0, gateway = 0;
};
CheckedAddresses CheckAddresses(std::string_view ip, std::string_view netmask, std::string& gateway,
                                std::string_view gateway_default);

// "%i.%i.%i.%i" of four bytes in dotted order.
std::string FormatAddress(std::span<const std::uint8_t, 4> bytes);
std::string FormatAddress(std::uint32_t value);
// Six bytes as upper-case hexadecimal pairs joined by `separator`.
std::string FormatMac(std::span<const std::uint8_t, 6> mac, char separator);
// "00:11:22:33:44:55" (or with "-"), upper or lower case.
std::optional<Mac> ParseMac(std::string_view text);

// Byte helpers for the codecs.
// A datagram of `size` zero bytes that starts with `head`. (Growing `head`
// with resize() makes GCC 12 at -O3 warn about the fill it inlines, a false
// alarm.)
Bytes Datagram(const Bytes& head, std::size_t size);
void PutValue(std::uint8_t* out, std::uint32_t value, ByteOrder order);
std::uint32_t GetValue(const std::uint8_t* in, ByteOrder order);

}  // namespace nodeaddr
