#pragma once
// The CTL500/ETX200/OKTA dialog: one slot per node number, filled by the
// answers to a read broadcast; two answers for one node number mark it as a
// duplicate that cannot be changed; a change is broadcast addressed by MAC
// and node number and answered with "confirmed" or "refused".
//
// Node numbers are a byte on the wire, so there is a slot for each of 0..255:
// a device numbered 16 or above is listed like any other.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "nodeaddr/ctl500_datagrams.h"
#include "nodeaddr/session.h"

namespace nodeaddr {

struct Ctl500Node {
  enum class State { kRead, kConfirmed, kRefused };
  State state = State::kRead;
  Ip4 ip{}, netmask{}, gateway{};  // dotted order
  Mac mac{};
  bool duplicate = false;
};

// One list box entry: its text and the node number it stands for.
struct Ctl500Item {
  std::string text;
  int node = 0;
  friend bool operator==(const Ctl500Item&, const Ctl500Item&) = default;
};

// What the CTL500 dialog shows.
struct Ctl500View {
  DialogView common;
  std::vector<std::string> items;  // the node list, in ascending node order
  int selected = -1;
  bool change_enabled = true;
  friend bool operator==(const Ctl500View&, const Ctl500View&) = default;
};

class Ctl500Session : public Session {
 public:
  Ctl500Session() : Session(Family::kCtl500) {}

  Effects Refresh();
  // Selection change of the node list: the index of the list item, -1 none.
  void SelectItem(int index);
  // "Change IP" with the fields as the user left them.
  Effects ApplyChanges();

  Effects OnDatagram(ByteView datagram) override;
  Effects OnTimeout() override;

  Ctl500View View(const std::string& socket_error) const;

  const std::optional<Ctl500Node>& node(int number) const { return nodes_.at(number); }
  const std::vector<Ctl500Item>& items() const { return items_; }
  int selected_index() const { return selected_; }
  bool change_enabled() const { return change_enabled_; }

 protected:
  Effects StartUp() override;

 private:
  void ClearView();
  void RebuildList();

  std::array<std::optional<Ctl500Node>, 256> nodes_;
  std::vector<Ctl500Item> items_;
  int selected_ = -1;
  bool change_enabled_ = true;
};

}  // namespace nodeaddr
