#pragma once
// The dialogs that list devices by MAC address (K40/K46/K48 and QTE): a read
// broadcast at opening and on "Refresh list", one list entry per answer in
// arrival order, and a write broadcast addressed by MAC on "Apply changes".

#include <string>
#include <vector>

#include "nodeaddr/mac_list_datagrams.h"
#include "nodeaddr/session.h"

namespace nodeaddr {

// A flood of answers cannot grow the list without end: answers beyond this
// many are dropped (a real network segment holds far fewer devices).
inline constexpr std::size_t kMaxListedDevices = 1000;

// What the K40 and QTE dialogs show.
struct MacListView {
  DialogView common;
  std::vector<std::string> items;  // the device list: each record's MAC, "00:11:22:33:44:55"
  int selected = -1;
  bool dhcp = false;
  bool bootp = false;
  bool apply_enabled = true;
  friend bool operator==(const MacListView&, const MacListView&) = default;
};

class MacListSession : public Session {
 public:
  explicit MacListSession(Family family);  // Family::kK40 or Family::kQte

  Effects Refresh();
  // Selection change of the device list; -1 for none.
  void SelectDevice(int index);
  // "Apply changes" with the fields and options as the user left them.
  Effects ApplyChanges();
  // Clicks on the check boxes, with the box's state after the click. BOOTP
  // and DHCP exclude each other: the box already ticked wins.
  void ClickDhcp(bool checked);
  void ClickBootp(bool checked);
  // Both options at once, as the command line gives them. Unlike the clicks
  // this may turn both on, as a device may report them; BOOTP stays off for
  // a family without it.
  void SetOptions(bool dhcp, bool bootp);

  Effects OnDatagram(ByteView datagram) override;
  Effects OnTimeout() override;

  MacListView View(const std::string& socket_error) const;

  const std::vector<MacRecord>& records() const { return records_; }
  // The list box's texts: each record's MAC as "00:11:22:33:44:55".
  const std::vector<std::string>& items() const { return items_; }
  int selected_index() const { return selected_; }
  bool dhcp() const { return dhcp_; }
  bool bootp() const { return bootp_; }
  bool apply_enabled() const { return apply_enabled_; }
  bool writing() const { return writing_; }

 protected:
  Effects StartUp() override;

 private:
  void ClearView();

  const MacListCodec& codec_;
  std::vector<MacRecord> records_;
  std::vector<std::string> items_;
  int selected_ = -1;
  bool dhcp_ = false;
  bool bootp_ = false;
  bool apply_enabled_ = true;
  bool writing_ = false;  // the mode: reading until a write is sent
};

}  // namespace nodeaddr
