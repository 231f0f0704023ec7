#pragma once
// The Flexon/PWX4 dialog: one device named by its node number (1..99) is
// read ("Get current IP") or written ("Set new IP"), each by one broadcast.
// After a time-out the socket stays open, so a late answer is still shown.

#include <string>

#include "nodeaddr/pwx_datagrams.h"
#include "nodeaddr/session.h"

namespace nodeaddr {

// What the PWX dialog shows.
struct PwxView {
  DialogView common;
  std::string node_number;
  std::string mac;  // "00-11-22-33-44-55"
  std::string firmware_version;
  bool buttons_enabled = true;  // "Set new IP" and "Get current IP"
  friend bool operator==(const PwxView&, const PwxView&) = default;
};

class PwxSession : public Session {
 public:
  PwxSession() : Session(Family::kPwx) {}

  // The node number edit box (digits only in the dialog).
  void SetNodeNumber(const std::string& text) { node_number_ = text; }
  const std::string& node_number() const { return node_number_; }

  Effects Get();
  // "Set new IP" with the fields as the user left them.
  Effects Set();

  Effects OnDatagram(ByteView datagram) override;
  Effects OnTimeout() override;

  PwxView View(const std::string& socket_error) const;

  const std::string& mac() const { return mac_; }  // "00-11-22-33-44-55"
  const std::string& firmware_version() const { return firmware_; }
  bool buttons_enabled() const { return buttons_enabled_; }

 protected:
  Effects StartUp() override { return {}; }

 private:
  enum class Mode { kNone, kSet, kGet };
  // The node number, or 0 after showing why no request can start.
  int CheckRequest();
  Effects Start(Mode mode, Bytes datagram);
  Effects Answered(int message_id);

  std::string node_number_;
  std::string mac_;
  std::string firmware_;
  bool buttons_enabled_ = true;
  Mode mode_ = Mode::kNone;
};

}  // namespace nodeaddr
