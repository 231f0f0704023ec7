#include "nodeaddr/request_channel.h"

namespace nodeaddr {

RequestChannel::RequestChannel(Session& session, ReplyTimer& timer, NetworkOptions options)
    : session_(session), timer_(timer), options_(options) {}

RequestChannel::~RequestChannel() = default;

void RequestChannel::Apply(const Effects& effects) {
  bool changed = false;
  if (effects.close_socket && socket_) {
    socket_.reset();
    changed = true;
  }
  if (!effects.datagram.empty()) {
    last_error_.clear();
    const FamilyInfo& info = InfoOf(session_.family());
    const Adapter* adapter = session_.adapter();
    if (!adapter) {
      last_error_ = "no network adapter chosen";
    } else {
      SocketOpening opened = UdpSocket::Open(*adapter, info.local_port);
      socket_ = std::move(opened.socket);
      last_error_ = opened.error.text;
      changed = true;
    }
    std::uint16_t port = static_cast<std::uint16_t>(options_.device_port >= 0 ? options_.device_port
                                                                              : info.device_port);
    if (socket_) {
      if (SocketError error = socket_->Send(effects.datagram, options_.broadcast_address, port)) {
        last_error_ = error.text;
      }
    }
  }
  if (effects.timer == Effects::Timer::kStart) timer_.Start(options_.timeout_ms);
  if (effects.timer == Effects::Timer::kStop) timer_.Stop();
  if (changed && socket_changed) socket_changed();
}

void RequestChannel::ReadDatagrams(int limit) {
  // Checks the socket each time because Apply() may have closed it.
  for (int i = 0; i < limit && socket_; ++i) {
    std::optional<Bytes> datagram = socket_->Receive();
    if (!datagram) return;
    Apply(session_.OnDatagram(*datagram));
  }
}

void RequestChannel::Expire() { Apply(session_.OnTimeout()); }

}  // namespace nodeaddr
