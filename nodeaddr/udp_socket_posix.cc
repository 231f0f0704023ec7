#include <arpa/inet.h>
#include <errno.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "nodeaddr/udp_socket.h"

namespace nodeaddr {

namespace {

// Room for a few hundred answers arriving at once (each short datagram
// costs the kernel about a kilobyte of buffer).
constexpr int kReceiveBufferBytes = 1 << 20;
constexpr std::uint16_t kFirstUnprivilegedPort = 1024;

SocketError SystemError(const std::string& what, int code) {
  std::error_code error(code, std::system_category());
  return {error, what + ": " + error.message()};
}

}  // namespace

SocketOpening UdpSocket::Open(const Adapter& adapter, std::uint16_t local_port,
                              AdapterBinding binding) {
  const std::string& adapter_name = adapter.name;
  unsigned index = if_nametoindex(adapter_name.c_str());
  if (index == 0) {
    return {nullptr,
            {std::make_error_code(std::errc::no_such_device),
             "no network adapter named '" + adapter_name + "'"}};
  }
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return {nullptr, SystemError("cannot create a UDP socket", errno)};
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  // Tells on which adapter each datagram arrived, for the filter in Receive.
  setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
  int bytes = kReceiveBufferBytes;
  if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0) {
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  }
  // Bound to the adapter, the socket sends its limited broadcasts there
  // (instead of where the routing table points) and the kernel hands it
  // only what arrived there. Without the privilege for it, each datagram
  // names its adapter (IP_PKTINFO) instead.
  bool bound_to_device = binding == AdapterBinding::kDevice &&
                         setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, adapter_name.c_str(),
                                    static_cast<socklen_t>(adapter_name.size())) == 0;
  // The any-address receives broadcasts too; a socket bound to the adapter's
  // unicast address would not.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(local_port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    int code = errno;
    close(fd);
    SocketError error = SystemError(
        "cannot bind UDP port " + std::to_string(local_port) + " on " + adapter_name, code);
    if (code == EACCES && local_port < kFirstUnprivilegedPort) {
      error.text += " (binding a port below 1024 needs CAP_NET_BIND_SERVICE or running as root)";
    }
    return {nullptr, error};
  }
  socklen_t size = sizeof local;
  getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
  Peer self{adapter.address, ntohs(local.sin_port)};
  return {
      std::unique_ptr<UdpSocket>(new UdpSocket(fd, static_cast<int>(index), bound_to_device, self)),
      {}};
}

UdpSocket::~UdpSocket() { close(static_cast<int>(handle_)); }

SocketError UdpSocket::Send(ByteView datagram, std::uint32_t address, std::uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(address);
  to.sin_port = htons(port);
  iovec part{const_cast<std::uint8_t*>(datagram.data()), datagram.size()};
  msghdr message{};
  message.msg_name = &to;
  message.msg_namelen = sizeof to;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  if (!bound_to_device_) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = adapter_index_;
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
  }
  if (sendmsg(static_cast<int>(handle_), &message, 0) < 0) {
    return SystemError("cannot send to " + FormatAddress(address) + ":" + std::to_string(port),
                       errno);
  }
  return {};
}

std::optional<Bytes> UdpSocket::Receive(Peer* sender) {
  for (;;) {
    std::uint8_t buffer[kMaxDatagramSize];
    sockaddr_in from{};
    iovec part{buffer, sizeof buffer};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = recvmsg(static_cast<int>(handle_), &message, 0);
    if (got < 0) return std::nullopt;  // nothing waits (or the adapter went away)
    int arrived_on = adapter_index_;
    for (cmsghdr* h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h)) {
      if (h->cmsg_level == IPPROTO_IP && h->cmsg_type == IP_PKTINFO) {
        in_pktinfo info;
        std::memcpy(&info, CMSG_DATA(h), sizeof info);
        arrived_on = info.ipi_ifindex;
      }
    }
    Peer peer{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    if (!IsForUs(arrived_on, peer)) continue;
    if (sender) *sender = peer;
    return Bytes(buffer, buffer + got);
  }
}

bool UdpSocket::Wait(int milliseconds) {
  pollfd watch{static_cast<int>(handle_), POLLIN, 0};
  return poll(&watch, 1, milliseconds < 0 ? 0 : milliseconds) > 0;
}

}  // namespace nodeaddr
