#pragma once
// The UDP socket of one request: bound to the family's local port on one
// chosen adapter, it sends broadcasts that leave on that adapter and
// receives, unicast or broadcast, only what arrived on it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "nodeaddr/adapter.h"
#include "nodeaddr/address.h"

namespace nodeaddr {

// Longer datagrams are cut to this many bytes; no answer is that long, so a
// cut datagram never passes for one.
inline constexpr std::size_t kMaxDatagramSize = 50;

// How a socket keeps to its adapter. Tied to the device, the system routes
// its broadcasts there and hands it only that adapter's traffic; where the
// system refuses the tie, every datagram sent names the adapter and what
// arrived elsewhere is dropped on receipt.
enum class AdapterBinding {
  kDevice,       // tie to the device, else per datagram
  kPerDatagram,  // per datagram only: the fallback, chosen by tests
};

// Why the system refused a socket call: its code and the text the user reads,
// both filled in by the system's own file (udp_socket_posix.cc), so no caller
// reads the system's error variable. Empty (false) when nothing was refused.
struct SocketError {
  std::error_code code;
  std::string text;  // e.g. "cannot bind UDP port 502 on eth0: Address already in use"
  explicit operator bool() const { return static_cast<bool>(code); }
};

class UdpSocket;

// A socket, or why there is none.
struct SocketOpening {
  std::unique_ptr<UdpSocket> socket;
  SocketError error;
};

class UdpSocket {
 public:
  // A socket on `adapter` bound to `local_port` (0: any). Without it, the
  // error says why, e.g. "cannot bind UDP port 502 on eth0: Permission denied
  // (binding a port below 1024 needs CAP_NET_BIND_SERVICE or running as root)".
  static SocketOpening Open(const Adapter& adapter, std::uint16_t local_port,
                            AdapterBinding binding = AdapterBinding::kDevice);
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Sends `datagram` to `address` (numeric value) and `port` out of the
  // chosen adapter; an error when the system refuses it.
  SocketError Send(ByteView datagram, std::uint32_t address, std::uint16_t port);
  // The next waiting datagram from the chosen adapter, or nullopt when none
  // waits. Never blocks. The socket's own broadcasts, which the system
  // hands back to it when the local and the device port are one, are
  // skipped: they are no answers. `from` (when given) receives the sender.
  struct Peer {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
  };
  std::optional<Bytes> Receive(Peer* sender = nullptr);
  // Waits up to `milliseconds` for a datagram; true when one waits.
  bool Wait(int milliseconds);
  // The system's handle, for event loops that watch it.
  std::intptr_t handle() const { return handle_; }
  // False when the adapter is named per datagram instead.
  bool bound_to_device() const { return bound_to_device_; }

 private:
  UdpSocket(std::intptr_t handle, int adapter_index, bool bound_to_device, Peer self)
      : handle_(handle),
        adapter_index_(adapter_index),
        bound_to_device_(bound_to_device),
        self_(self) {}

  // Whether Receive hands out a datagram from `peer` that arrived on the
  // adapter of index `arrived_on`: not another adapter's traffic, and not
  // our own broadcast.
  bool IsForUs(int arrived_on, Peer peer) const {
    return arrived_on == adapter_index_ &&
           !(peer.address == self_.address && peer.port == self_.port);
  }

  std::intptr_t handle_;
  int adapter_index_;     // the system's index of the chosen adapter
  bool bound_to_device_;  // false: the adapter is chosen per datagram instead
  Peer self_;             // the adapter's address and the bound port
};

}  // namespace nodeaddr
