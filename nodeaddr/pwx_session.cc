#include "nodeaddr/pwx_session.h"

#include "base/number_text.h"
#include "nodeaddr/messages.h"

namespace nodeaddr {

using base::LeadingInt;

namespace {

constexpr int kMinNode = 1;
constexpr int kMaxNode = 99;

}  // namespace

// Zero can mean failure because valid nodes start at 1. An empty box is read as 0 and so is
// rejected like 100.
int PwxSession::CheckRequest() {
  if (!HasBindAddress()) {
    Show(kInvalidNetwork);
    return 0;
  }
  int node = node_number_.empty() ? 0 : LeadingInt(node_number_);
  if (node < kMinNode || node > kMaxNode) {
    Show(kInvalidNodeNumber);
    return 0;
  }
  return node;
}

Effects PwxSession::Start(Mode mode, Bytes datagram) {
  mode_ = mode;
  ClearStatus();
  buttons_enabled_ = false;
  return Request(std::move(datagram));
}

Effects PwxSession::Get() {
  int node = CheckRequest();
  if (node == 0) return {};
  EnableCombo(false);
  return Start(Mode::kGet, BuildPwxGetRequest(static_cast<std::uint8_t>(node)));
}

Effects PwxSession::Set() {
  int node = CheckRequest();
  if (node == 0) return {};
  EnableCombo(false);
  std::optional<CheckedAddresses> checked = CheckFields(/*gateway_default=*/"0.0.0.0");
  if (!checked) return {};
  PwxRequest request{true, static_cast<std::uint8_t>(node), checked->ip, checked->netmask,
                     checked->gateway};
  return Start(Mode::kSet, BuildPwxSetRequest(request));
}

Effects PwxSession::Answered(int message_id) {
  Show(message_id);
  buttons_enabled_ = true;
  EnableCombo(true);
  return StopTimer();
}

Effects PwxSession::OnDatagram(ByteView datagram) {
  if (mode_ == Mode::kSet && IsPwxSetAnswer(datagram)) return Answered(kConfigurationChanged);
  // An answer of the other kind changes nothing and leaves the timer running.
  if (mode_ != Mode::kGet) return {};
  std::optional<PwxConfig> config = ParsePwxGetAnswer(datagram);
  if (!config) return {};
  mutable_fields() = {FormatAddress(config->ip), FormatAddress(config->netmask),
                      FormatAddress(config->gateway)};
  mac_ = FormatMac(config->mac, '-');
  firmware_ = std::to_string(config->firmware);
  return Answered(kConfigurationRead);
}

PwxView PwxSession::View(const std::string& socket_error) const {
  return {CommonView(socket_error), node_number_, mac_, firmware_, buttons_enabled_};
}

// Leaves `mode_` as it is, which is what lets OnDatagram() accept an answer that comes later.
Effects PwxSession::OnTimeout() {
  Show(kDeviceDidNotReply);
  buttons_enabled_ = true;
  EnableCombo(true);
  return StopTimer();
}

}  // namespace nodeaddr
