/*
 * Builds and reads the PWX datagrams for both ends, the tool and the simulated device. A ten-byte
 * token opens each datagram, and requests add a marker byte and the node. Requests and answers
 * share their token, so the parsers tell them apart by exact length.
 */
#include "nodeaddr/pwx_datagrams.h"

#include <algorithm>

namespace nodeaddr {

namespace {

constexpr char kGetToken[] = "PWQETHGET ";
constexpr char kSetToken[] = "PWQETHSET ";
// Nine letters and the trailing space; the terminating zero of the literals is not sent.
constexpr std::size_t kTokenSize = 10;
constexpr std::uint8_t kRequestMarker = 0x0A;

Bytes Token(const char* token) { return Bytes(token, token + kTokenSize); }

}  // namespace

Bytes BuildPwxGetRequest(std::uint8_t node) {
  Bytes out = Token(kGetToken);
  out.push_back(kRequestMarker);
  out.push_back(node);
  return out;
}

Bytes BuildPwxSetRequest(const PwxRequest& request) {
  Bytes head = Token(kSetToken);
  head.push_back(kRequestMarker);
  head.push_back(request.node);
  // The 12 bytes of head plus three addresses of 4 bytes make 24, so the writes at 12, 16 and 20
  // end exactly at the end.
  Bytes out = Datagram(head, 24);
  PutValue(out.data() + 12, request.ip, ByteOrder::kDotted);
  PutValue(out.data() + 16, request.netmask, ByteOrder::kDotted);
  PutValue(out.data() + 20, request.gateway, ByteOrder::kDotted);
  return out;
}

std::optional<PwxConfig> ParsePwxGetAnswer(ByteView d) {
  // The length check comes first and makes the fixed offsets below valid: 10 + 3 * 4 + 6 + 1 = 29,
  // with the firmware byte at 28.
  if (d.size() != kPwxGetAnswerSize || !StartsWithTag(d, kGetToken, kTokenSize)) {
    return std::nullopt;
  }
  PwxConfig config;
  std::copy_n(d.data() + 10, 4, config.ip.begin());
  std::copy_n(d.data() + 14, 4, config.netmask.begin());
  std::copy_n(d.data() + 18, 4, config.gateway.begin());
  std::copy_n(d.data() + 22, 6, config.mac.begin());
  config.firmware = d[28];
  return config;
}

bool IsPwxSetAnswer(ByteView d) {
  return d.size() == kTokenSize && StartsWithTag(d, kSetToken, kTokenSize);
}

// A get request leaves `set` false and the addresses zero.
std::optional<PwxRequest> ParsePwxRequest(ByteView d) {
  PwxRequest request;
  if (d.size() == 12 && StartsWithTag(d, kGetToken, kTokenSize) && d[10] == kRequestMarker) {
    request.node = d[11];
    return request;
  }
  if (d.size() == 24 && StartsWithTag(d, kSetToken, kTokenSize) && d[10] == kRequestMarker) {
    request.set = true;
    request.node = d[11];
    request.ip = GetValue(d.data() + 12, ByteOrder::kDotted);
    request.netmask = GetValue(d.data() + 16, ByteOrder::kDotted);
    request.gateway = GetValue(d.data() + 20, ByteOrder::kDotted);
    return request;
  }
  return std::nullopt;
}

Bytes BuildPwxGetAnswer(const PwxConfig& c) {
  Bytes out = Datagram(Token(kGetToken), kPwxGetAnswerSize);
  std::copy(c.ip.begin(), c.ip.end(), out.begin() + 10);
  std::copy(c.netmask.begin(), c.netmask.end(), out.begin() + 14);
  std::copy(c.gateway.begin(), c.gateway.end(), out.begin() + 18);
  std::copy(c.mac.begin(), c.mac.end(), out.begin() + 22);
  out[28] = c.firmware;
  return out;
}

Bytes BuildPwxSetAnswer() { return Token(kSetToken); }

}  // namespace nodeaddr
