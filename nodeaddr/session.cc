#include "nodeaddr/session.h"

#include "nodeaddr/messages.h"

namespace nodeaddr {

Effects Session::Open(std::vector<Adapter> adapters) {
  adapters_ = std::move(adapters);
  if (adapters_.empty()) return {};
  adapterIndex_ = 0;
  return StartUp();
}

void Session::SelectAdapter(int index) {
  if (index >= 0 && index < static_cast<int>(adapters_.size())) adapterIndex_ = index;
}

const Adapter* Session::adapter() const {
  return adapterIndex_ < 0 ? nullptr : &adapters_[adapterIndex_];
}

std::string Session::BindAddress() const {
  return FormatAddress(adapter() ? adapter()->address : 0);
}

std::string Session::Title() const {
  std::string title = InfoOf(family_).title;
  return adapters_.empty() ? title : TitleWithVersion(title);
}

bool Session::Ok(Effects* effects) {
  *effects = StopTimer();
  if (fields_.ip.empty()) {
    Show(kNoNodeSelected);
    return false;
  }
  return true;
}

void Session::Show(int messageId, int number) { status_ = Message(messageId, number); }

Effects Session::Request(Bytes datagram) {
  Effects effects;
  effects.closeSocket = true;
  effects.datagram = std::move(datagram);
  effects.timer = Effects::Timer::Start;
  return effects;
}

Effects Session::ScanDevices(Bytes readRequest, bool* started) {
  *started = HasBindAddress();
  if (!*started) return StopTimer(/*closeSocket=*/true);
  return Request(std::move(readRequest));
}

Effects Session::RefreshList(Bytes readRequest) {
  bool started = false;
  Effects effects = ScanDevices(std::move(readRequest), &started);
  if (!started) {
    Show(kInvalidNetwork);
    EnableCombo(true);
  }
  return effects;
}

Effects Session::ListTimedOut() {
  Show(kTimeoutError);
  EnableCombo(true);
  return StopTimer(/*closeSocket=*/true);
}

std::optional<CheckedAddresses> Session::CheckFields(std::string_view gatewayDefault) {
  // The default may be the IP text itself, so it is copied before the
  // gateway text changes.
  std::string fallback(gatewayDefault);
  CheckedAddresses checked = CheckAddresses(fields_.ip, fields_.netmask, fields_.gateway, fallback);
  if (checked.messageId == 0) return checked;
  Show(checked.messageId);
  EnableCombo(true);
  return std::nullopt;
}

Effects Session::StopTimer(bool closeSocket) {
  Effects effects;
  effects.closeSocket = closeSocket;
  effects.timer = Effects::Timer::Stop;
  return effects;
}

}  // namespace nodeaddr
