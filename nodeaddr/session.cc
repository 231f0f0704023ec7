/*
 * Builds the Effects for steps the family sessions share and records the matching status text and
 * combo state, touching neither socket nor timer itself. Open fills the adapter list that the
 * address lookups and ScanDevices depend on. A status text stays until the next Show or
 * ClearStatus replaces it.
 */
#include "nodeaddr/session.h"

#include "nodeaddr/messages.h"

namespace nodeaddr {

Effects Session::Open(std::vector<Adapter> adapters) {
  adapters_ = std::move(adapters);
  // Finding no adapter is silent here: the empty Effects leave socket and timer alone, and a later
  // refresh reports the problem.
  if (adapters_.empty()) return {};
  adapter_index_ = 0;
  return StartUp();
}

void Session::SelectAdapter(int index) {
  if (index >= 0 && index < static_cast<int>(adapters_.size())) adapter_index_ = index;
}

const Adapter* Session::adapter() const {
  // The pointer leads into adapters_, so the next Open invalidates it.
  return adapter_index_ < 0 ? nullptr : &adapters_[adapter_index_];
}

std::string Session::BindAddress() const {
  return FormatAddress(adapter() ? adapter()->address : 0);
}

DialogView Session::CommonView(const std::string& socket_error) const {
  DialogView view;
  if (!adapters_.empty()) view.title_suffix = VersionSuffix();
  view.status = status_.empty() ? socket_error : status_;
  view.interfaces_enabled = combo_enabled_;
  view.fields = fields_;
  return view;
}

// The socket stays open either way, because StopTimer closes it only when asked.
bool Session::Ok(Effects* effects) {
  *effects = StopTimer();
  if (fields_.ip.empty()) {
    Show(kNoNodeSelected);
    return false;
  }
  return true;
}

void Session::Show(int message_id, int number) { status_ = Message(message_id, number); }

Effects Session::Request(Bytes datagram) {
  Effects effects;
  effects.close_socket = true;
  effects.datagram = std::move(datagram);
  effects.timer = Effects::Timer::kStart;
  return effects;
}

Effects Session::ScanDevices(Bytes read_request, bool* started) {
  *started = HasBindAddress();
  // Even without a new request the old socket goes, so late answers to the previous scan cannot
  // arrive.
  if (!*started) return StopTimer(/*close_socket=*/true);
  return Request(std::move(read_request));
}

Effects Session::RefreshList(Bytes read_request) {
  bool started = false;
  Effects effects = ScanDevices(std::move(read_request), &started);
  // ScanDevices leaves the message to its caller, which is why the failure is reported here.
  if (!started) {
    Show(kInvalidNetwork);
    EnableCombo(true);
  }
  return effects;
}

Effects Session::ListTimedOut() {
  Show(kTimeoutError);
  EnableCombo(true);
  return StopTimer(/*close_socket=*/true);
}

std::optional<CheckedAddresses> Session::CheckFields(std::string_view gateway_default) {
  // The default may be the IP text itself, so it is copied before the
  // gateway text changes.
  std::string fallback(gateway_default);
  CheckedAddresses checked = CheckAddresses(fields_.ip, fields_.netmask, fields_.gateway, fallback);
  if (checked.message_id == 0) return checked;
  Show(checked.message_id);
  EnableCombo(true);
  return std::nullopt;
}

Effects Session::StopTimer(bool close_socket) {
  Effects effects;
  effects.close_socket = close_socket;
  effects.timer = Effects::Timer::kStop;
  return effects;
}

}  // namespace nodeaddr
