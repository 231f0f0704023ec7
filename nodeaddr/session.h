#pragma once
// What the four dialogs share, without widgets or sockets: the adapter
// choice, the three address texts, the status line and the enabling of the
// adapter combo. A family's session takes the user's actions, the datagrams
// and the timer's expiry and answers with Effects for the socket and timer
// around it; the dialog (or the command line tool) shows the state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nodeaddr/adapter.h"
#include "nodeaddr/address.h"
#include "nodeaddr/family.h"

namespace nodeaddr {

// What the surroundings do after an event, in this order: close the
// request's socket, open a new one on the chosen adapter and send
// `datagram`, then act on the reply timer. Closing the socket is what keeps
// answers to an earlier request away from the session.
struct Effects {
  enum class Timer { kKeep, kStart, kStop };
  bool close_socket = false;
  Bytes datagram;  // empty: nothing to send
  Timer timer = Timer::kKeep;
};

// The three address edit boxes.
struct AddressFields {
  std::string ip, netmask, gateway;
  friend bool operator==(const AddressFields&, const AddressFields&) = default;
};

// What every dialog shows besides its family's own controls.
struct DialogView {
  std::string title_suffix;  // after the form's title: " - 1.3.3.0" once there is an adapter
  std::string status;
  bool interfaces_enabled = true;
  AddressFields fields;
  friend bool operator==(const DialogView&, const DialogView&) = default;
};

class Session {
 public:
  explicit Session(Family family) : family_(family) {}
  virtual ~Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Family family() const { return family_; }

  // Opening the dialog: the adapters in combo order; the first is chosen.
  // With at least one adapter the family's start-up step runs.
  Effects Open(std::vector<Adapter> adapters);
  // A new combo selection; sends nothing. Out of range is ignored.
  void SelectAdapter(int index);
  const std::vector<Adapter>& adapters() const { return adapters_; }
  int adapter_index() const { return adapter_index_; }  // -1: none
  const Adapter* adapter() const;
  // Dotted address of the chosen adapter, "0.0.0.0" until one is chosen.
  std::string BindAddress() const;

  // "Read the controls": the texts the user typed.
  void SetFields(const AddressFields& fields) { fields_ = fields; }
  const AddressFields& fields() const { return fields_; }
  const std::string& status() const { return status_; }
  bool combo_enabled() const { return combo_enabled_; }

  virtual Effects OnDatagram(ByteView datagram) = 0;
  virtual Effects OnTimeout() = 0;
  // The OK command: stops the timer; true when the dialog may end with OK,
  // which needs an IP text (else "No Node selected").
  bool Ok(Effects* effects);

  // What the dialog shows. `socket_error` is why the last request's socket
  // could not be made or send; the status line says it while the session
  // has nothing to say, and the request then runs into its time-out.
  DialogView CommonView(const std::string& socket_error) const;

 protected:
  virtual Effects StartUp() = 0;

  bool HasBindAddress() const { return adapter() && adapter()->address != 0; }
  void Show(int message_id, int number = 0);
  void ClearStatus() { status_.clear(); }
  void EnableCombo(bool enabled) { combo_enabled_ = enabled; }
  AddressFields& mutable_fields() { return fields_; }
  // A new socket sends `datagram`; the reply timer starts afresh.
  static Effects Request(Bytes datagram);
  // A read broadcast on the chosen adapter; without an address nothing is
  // sent and `started` is false.
  Effects ScanDevices(Bytes read_request, bool* started);
  // "Refresh list" after the family cleared its view and records: a new
  // read broadcast, or string 28017 when the adapter has no address.
  Effects RefreshList(Bytes read_request);
  // The list families' time-out: 28016, and the socket goes.
  Effects ListTimedOut();
  // The address checks on the fields before a write; on failure the
  // message shows and the combo is enabled again.
  std::optional<CheckedAddresses> CheckFields(std::string_view gateway_default);
  static Effects StopTimer(bool close_socket = false);

 private:
  Family family_;
  std::vector<Adapter> adapters_;
  int adapter_index_ = -1;
  AddressFields fields_;
  std::string status_;
  bool combo_enabled_ = true;
};

}  // namespace nodeaddr
