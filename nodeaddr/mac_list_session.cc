#include "nodeaddr/mac_list_session.h"

#include "nodeaddr/messages.h"

namespace nodeaddr {

MacListSession::MacListSession(Family family)
    : Session(family), codec_(family == Family::kQte ? kQteCodec : kK40Codec) {}

Effects MacListSession::StartUp() {
  bool started = false;
  return ScanDevices(BuildReadRequest(codec_), &started);
}

void MacListSession::ClearView() {
  ClearStatus();
  items_.clear();
  selected_ = -1;
  mutable_fields() = {};
  apply_enabled_ = true;
  dhcp_ = false;
  bootp_ = false;
}

Effects MacListSession::Refresh() {
  EnableCombo(false);
  ClearView();
  records_.clear();
  writing_ = false;
  return RefreshList(BuildReadRequest(codec_));
}

void MacListSession::SelectDevice(int index) {
  if (index < 0 || index >= static_cast<int>(records_.size())) {
    selected_ = -1;
    return;
  }
  selected_ = index;
  // records_ and items_ grow together, so the list index serves for both.
  const MacRecord& record = records_[index];
  mutable_fields() = {FormatAddress(record.ip), FormatAddress(record.netmask),
                      FormatAddress(record.gateway)};
  dhcp_ = record.dhcp;
  bootp_ = record.bootp;
}

void MacListSession::ClickDhcp(bool checked) {
  dhcp_ = checked;
  if (codec_.has_bootp && bootp_) dhcp_ = false;
}

void MacListSession::ClickBootp(bool checked) {
  if (!codec_.has_bootp) return;
  bootp_ = checked;
  if (dhcp_) bootp_ = false;
}

void MacListSession::SetOptions(bool dhcp, bool bootp) {
  dhcp_ = dhcp;
  bootp_ = codec_.has_bootp && bootp;
}

Effects MacListSession::ApplyChanges() {
  EnableCombo(false);
  ClearStatus();
  if (selected_ < 0) {
    Show(kNoNodeSelected);
    EnableCombo(true);
    return {};
  }
  std::optional<CheckedAddresses> checked = CheckFields(/*gateway_default=*/fields().ip);
  if (!checked) return {};
  MacWrite write;
  write.mac = records_[selected_].mac;
  write.ip = checked->ip;
  write.netmask = checked->netmask;
  write.gateway = checked->gateway;
  write.dhcp = dhcp_;
  write.bootp = bootp_;
  // Set after the field check, so a rejected input leaves the mode unchanged.
  writing_ = true;
  return Request(BuildWriteRequest(codec_, write));
}

Effects MacListSession::OnDatagram(ByteView datagram) {
  // Any datagram ends the wait, whether it matches or not.
  EnableCombo(true);
  Effects effects = StopTimer();
  if (writing_) {
    // A read reply or a foreign tag counts as a failed change here, since the mode and not the
    // content decides how a datagram is read.
    Show(IsWriteReply(codec_, datagram) ? kConfigurationChanged : kErrorChanging);
    return effects;
  }
  std::optional<MacRecord> record = ParseReadReply(codec_, datagram);
  // At the limit the answer is dropped without a message. The MAC is not compared with earlier
  // ones, so a device that answers twice is listed twice.
  if (record && records_.size() < kMaxListedDevices) {
    records_.push_back(*record);
    items_.push_back(FormatMac(record->mac, ':'));
  }
  return effects;
}

Effects MacListSession::OnTimeout() { return ListTimedOut(); }

MacListView MacListSession::View(const std::string& socket_error) const {
  return {CommonView(socket_error), items_, selected_, dhcp_, bootp_, apply_enabled_};
}

}  // namespace nodeaddr
