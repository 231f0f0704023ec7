// winsock2.h must come before the headers that extend it.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mswsock.h>
// clang-format on

#include <cstring>
#include <mutex>

#include "nodeaddr/adapter_win32.h"
#include "nodeaddr/udp_socket.h"

namespace nodeaddr {

namespace {

// Room for a few hundred answers arriving at once.
constexpr int kReceiveBufferBytes = 1 << 20;

// The errors a user must be able to tell apart read as they do on POSIX;
// the rest with the system's own text.
SocketError SystemError(const std::string& what, int code) {
  switch (code) {
    case WSAEADDRINUSE:
      return {std::make_error_code(std::errc::address_in_use), what + ": Address already in use"};
    case WSAEACCES:
      return {std::make_error_code(std::errc::permission_denied), what + ": Permission denied"};
    default: {
      std::error_code error(code, std::system_category());
      return {error, what + ": " + error.message()};
    }
  }
}

// Winsock starts once per process and stays up for its lifetime, since a
// socket may be made on any thread at any time. Zero when it is up.
int StartWinsock() {
  static const int started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  return started;
}

// WSARecvMsg is an extension of the provider, found through a socket; it is
// the same function for every socket of the process.
LPFN_WSARECVMSG ReceiveMessageFunction(SOCKET socket) {
  static LPFN_WSARECVMSG function = nullptr;
  static std::once_flag found;
  std::call_once(found, [socket] {
    GUID id = WSAID_WSARECVMSG;
    DWORD got = 0;
    WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &function, sizeof function,
             &got, nullptr, nullptr);
  });
  return function;
}

SOCKET AsSocket(std::intptr_t handle) { return static_cast<SOCKET>(handle); }

}  // namespace

SocketOpening UdpSocket::Open(const Adapter& adapter, std::uint16_t local_port,
                              AdapterBinding binding) {
  const std::string& adapter_name = adapter.name;
  if (int code = StartWinsock()) return {nullptr, SystemError("cannot create a UDP socket", code)};
  unsigned long index = 0;
  for (const SystemAdapter& system : ReadSystemAdapters()) {
    if (system.adapter.name == adapter_name) index = system.index;
  }
  if (index == 0) {
    return {nullptr,
            {std::make_error_code(std::errc::no_such_device),
             "no network adapter named '" + adapter_name + "'"}};
  }
  SOCKET fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (fd == INVALID_SOCKET) {
    return {nullptr, SystemError("cannot create a UDP socket", WSAGetLastError())};
  }
  // Programs we start must not inherit the socket and keep the port.
  SetHandleInformation(reinterpret_cast<HANDLE>(fd), HANDLE_FLAG_INHERIT, 0);
  u_long non_blocking = 1;
  ioctlsocket(fd, FIONBIO, &non_blocking);
  BOOL on = TRUE;
  setsockopt(fd, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
  // Tells on which adapter each datagram arrived, for the filter in Receive.
  setsockopt(fd, IPPROTO_IP, IP_PKTINFO, reinterpret_cast<const char*>(&on), sizeof on);
  int bytes = kReceiveBufferBytes;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes), sizeof bytes);
  // A datagram to a closed port elsewhere makes Windows fail the next
  // receive with "connection reset"; a datagram socket has no connection
  // to lose, so that report is switched off.
  BOOL report_reset = FALSE;
  DWORD unused = 0;
  WSAIoctl(fd, SIO_UDP_CONNRESET, &report_reset, sizeof report_reset, nullptr, 0, &unused, nullptr,
           nullptr);
  // Tied to the adapter, the socket sends its limited broadcasts there
  // instead of where the routing table points. Receiving is not tied, so
  // every datagram is checked on receipt; where the tie is refused, each
  // datagram sent names its adapter instead.
  DWORD index_in_network_order = htonl(index);
  bool bound_to_device = binding == AdapterBinding::kDevice &&
                         setsockopt(fd, IPPROTO_IP, IP_UNICAST_IF,
                                    reinterpret_cast<const char*>(&index_in_network_order),
                                    sizeof index_in_network_order) == 0;
  // The any-address receives broadcasts too.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(local_port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    int code = WSAGetLastError();
    closesocket(fd);
    return {nullptr, SystemError("cannot bind UDP port " + std::to_string(local_port) + " on " +
                                     adapter_name,
                                 code)};
  }
  if (!ReceiveMessageFunction(fd)) {
    int code = WSAGetLastError();
    closesocket(fd);
    return {nullptr, SystemError("cannot create a UDP socket", code)};
  }
  int size = sizeof local;
  getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
  Peer self{adapter.address, ntohs(local.sin_port)};
  return {std::unique_ptr<UdpSocket>(new UdpSocket(static_cast<std::intptr_t>(fd),
                                                   static_cast<int>(index), bound_to_device, self)),
          {}};
}

UdpSocket::~UdpSocket() { closesocket(AsSocket(handle_)); }

SocketError UdpSocket::Send(ByteView datagram, std::uint32_t address, std::uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(address);
  to.sin_port = htons(port);
  WSABUF part{static_cast<ULONG>(datagram.size()),
              reinterpret_cast<char*>(const_cast<std::uint8_t*>(datagram.data()))};
  WSAMSG message{};
  message.name = reinterpret_cast<sockaddr*>(&to);
  message.namelen = sizeof to;
  message.lpBuffers = &part;
  message.dwBufferCount = 1;
  alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
  if (!bound_to_device_) {
    message.Control = {sizeof control, control};
    WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = WSA_CMSG_LEN(sizeof(IN_PKTINFO));
    IN_PKTINFO info{};
    info.ipi_ifindex = static_cast<ULONG>(adapter_index_);
    std::memcpy(WSA_CMSG_DATA(header), &info, sizeof info);
  }
  DWORD sent = 0;
  if (WSASendMsg(AsSocket(handle_), &message, 0, &sent, nullptr, nullptr) != 0) {
    return SystemError("cannot send to " + FormatAddress(address) + ":" + std::to_string(port),
                       WSAGetLastError());
  }
  return {};
}

std::optional<Bytes> UdpSocket::Receive(Peer* sender) {
  LPFN_WSARECVMSG receive_message = ReceiveMessageFunction(AsSocket(handle_));
  for (;;) {
    std::uint8_t buffer[kMaxDatagramSize];
    sockaddr_in from{};
    WSABUF part{sizeof buffer, reinterpret_cast<char*>(buffer)};
    alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))];
    WSAMSG message{};
    message.name = reinterpret_cast<sockaddr*>(&from);
    message.namelen = sizeof from;
    message.lpBuffers = &part;
    message.dwBufferCount = 1;
    message.Control = {sizeof control, control};
    DWORD got = 0;
    if (receive_message(AsSocket(handle_), &message, &got, nullptr, nullptr) != 0) {
      int code = WSAGetLastError();
      // A longer datagram fills the buffer and is reported as cut, where
      // POSIX returns its first bytes without a word.
      if (code == WSAEMSGSIZE) {
        got = sizeof buffer;
      } else if (code == WSAECONNRESET) {
        continue;  // an old send's "port unreachable", no datagram
      } else {
        return std::nullopt;  // nothing waits (or the adapter went away)
      }
    }
    int arrived_on = adapter_index_;
    for (WSACMSGHDR* h = WSA_CMSG_FIRSTHDR(&message); h; h = WSA_CMSG_NXTHDR(&message, h)) {
      if (h->cmsg_level == IPPROTO_IP && h->cmsg_type == IP_PKTINFO) {
        IN_PKTINFO info;
        std::memcpy(&info, WSA_CMSG_DATA(h), sizeof info);
        arrived_on = static_cast<int>(info.ipi_ifindex);
      }
    }
    Peer peer{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    if (!IsForUs(arrived_on, peer)) continue;
    if (sender) *sender = peer;
    return Bytes(buffer, buffer + got);
  }
}

bool UdpSocket::Wait(int milliseconds) {
  WSAPOLLFD watch{AsSocket(handle_), POLLRDNORM, 0};
  return WSAPoll(&watch, 1, milliseconds < 0 ? 0 : milliseconds) > 0;
}

}  // namespace nodeaddr
