#pragma once
// Datagrams of the Flexon/PWX4 family, addressed by node number (1..99):
//
//   get request   12 bytes  "PWQETHGET " 0x0A node
//   get answer    29 bytes  "PWQETHGET " IP netmask gateway (dotted order)
//                           MAC(6) firmware version(1)
//   set request   24 bytes  "PWQETHSET " 0x0A node IP netmask gateway
//                           (dotted order)
//   set answer    10 bytes  "PWQETHSET "
//
// The answers carry no node number.

#include <cstdint>
#include <optional>

#include "nodeaddr/mac_list_datagrams.h"

namespace nodeaddr {

struct PwxConfig {
  Ip4 ip{}, netmask{}, gateway{};
  Mac mac{};
  std::uint8_t firmware = 0;
};

struct PwxRequest {
  bool set = false;  // false: get
  std::uint8_t node = 0;
  std::uint32_t ip = 0, netmask = 0, gateway = 0;  // set only, numeric values
};

inline constexpr std::size_t kPwxGetAnswerSize = 29;

Bytes BuildPwxGetRequest(std::uint8_t node);
Bytes BuildPwxSetRequest(const PwxRequest& request);
std::optional<PwxConfig> ParsePwxGetAnswer(ByteView datagram);
bool IsPwxSetAnswer(ByteView datagram);

// The device's side, for the simulators.
std::optional<PwxRequest> ParsePwxRequest(ByteView datagram);
Bytes BuildPwxGetAnswer(const PwxConfig& config);
Bytes BuildPwxSetAnswer();

}  // namespace nodeaddr
