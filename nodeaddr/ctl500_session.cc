/*
 * Runs the node-list dialog on one table indexed by node number. Datagrams fill the slots, the
 * visible list is rebuilt from them after each accepted packet, and selecting an item copies its
 * slot into the edit fields, from which a change request is made. The list index and the node
 * number are different things, so lookups go through items_ to reach nodes_.
 */
#include "nodeaddr/ctl500_session.h"

#include "nodeaddr/messages.h"

namespace nodeaddr {

Effects Ctl500Session::StartUp() {
  bool started = false;
  return ScanDevices(BuildCtl500ReadRequest(), &started);
}

// Resets what is shown but leaves nodes_ alone, so RebuildList can clear the view and list the
// same slots again; Refresh empties the slots itself.
void Ctl500Session::ClearView() {
  ClearStatus();
  items_.clear();
  selected_ = -1;
  mutable_fields() = {};
  change_enabled_ = true;
}

Effects Ctl500Session::Refresh() {
  EnableCombo(false);
  ClearView();
  for (auto& slot : nodes_) slot.reset();
  return RefreshList(BuildCtl500ReadRequest());
}

void Ctl500Session::SelectItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) {
    selected_ = -1;
    return;
  }
  selected_ = index;
  // With nodes 3 and 20 listed, index 1 leads to nodes_[20], not nodes_[1].
  const std::optional<Ctl500Node>& record = nodes_[items_[index].node];
  if (!record) return;
  mutable_fields() = {FormatAddress(record->ip), FormatAddress(record->netmask),
                      FormatAddress(record->gateway)};
  change_enabled_ = !record->duplicate;
}

Effects Ctl500Session::ApplyChanges() {
  EnableCombo(false);
  ClearStatus();
  // The selection is tested first because -1 must not index items_.
  if (selected_ < 0 || !nodes_[items_[selected_].node]) {
    Show(kNoNodeSelected);
    EnableCombo(true);
    return {};
  }
  Ctl500Packet change;
  change.command = static_cast<std::uint8_t>(Ctl500Command::kChange);
  change.node = static_cast<std::uint8_t>(items_[selected_].node);
  change.mac = nodes_[change.node]->mac;
  std::optional<CheckedAddresses> checked = CheckFields(/*gateway_default=*/fields().ip);
  if (!checked) return {};
  change.ip = checked->ip;
  change.netmask = checked->netmask;
  change.gateway = checked->gateway;
  return Request(BuildCtl500Packet(change));
}

Effects Ctl500Session::OnDatagram(ByteView datagram) {
  // Only packets of the family's shape end the wait; anything else is
  // dropped as if it had never arrived.
  std::optional<Ctl500Packet> packet = ParseCtl500Packet(datagram);
  if (!packet) return {};
  EnableCombo(true);
  // A byte cannot exceed 255, so the 256 slots cover any node number received.
  std::optional<Ctl500Node>& slot = nodes_[packet->node];
  bool listed_before = slot.has_value();
  if (listed_before) {
    slot->duplicate = true;
  } else {
    slot.emplace();
  }
  auto command = static_cast<Ctl500Command>(packet->command);
  slot->state = command == Ctl500Command::kChangeConfirmed ? Ctl500Node::State::kConfirmed
                : command == Ctl500Command::kChangeRefused ? Ctl500Node::State::kRefused
                                                           : Ctl500Node::State::kRead;
  // A refusal or an unknown command brings no addresses into the slot: those stored earlier stay,
  // and a new slot keeps its zeros.
  if (command == Ctl500Command::kReadAnswer || command == Ctl500Command::kChangeConfirmed) {
    slot->mac = packet->mac;
    PutValue(slot->ip.data(), packet->ip, ByteOrder::kDotted);
    PutValue(slot->netmask.data(), packet->netmask, ByteOrder::kDotted);
    PutValue(slot->gateway.data(), packet->gateway, ByteOrder::kDotted);
  }
  // This has to come before Show, because it clears the status through ClearView. It also drops
  // the selection and the edit fields.
  RebuildList();
  if (listed_before && slot->state != Ctl500Node::State::kConfirmed) {
    Show(kMultipleNode, packet->node);
  }
  return StopTimer();
}

void Ctl500Session::RebuildList() {
  ClearView();
  for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
    if (!nodes_[n]) continue;
    int id = nodes_[n]->state == Ctl500Node::State::kConfirmed ? kNodeCfgOk
             : nodes_[n]->state == Ctl500Node::State::kRefused ? kNodeError
                                                               : kNodeItem;
    items_.push_back({Message(id, n), n});
  }
}

Effects Ctl500Session::OnTimeout() { return ListTimedOut(); }

Ctl500View Ctl500Session::View(const std::string& socket_error) const {
  Ctl500View view{CommonView(socket_error), {}, selected_, change_enabled_};
  for (const Ctl500Item& item : items_) view.items.push_back(item.text);
  return view;
}

}  // namespace nodeaddr
