#pragma once
// Carries out a session's Effects: one UDP socket per request on the chosen
// adapter, the broadcast, and the reply timer. Dialogs and the command line
// tool share it and differ only in how they wait (socket notifier and QTimer,
// or a poll loop).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "nodeaddr/session.h"
#include "nodeaddr/udp_socket.h"

namespace nodeaddr {

// Where requests go. Tests and unusual networks may change them.
struct NetworkOptions {
  std::uint32_t broadcast_address = 0xFFFFFFFF;  // 255.255.255.255
  int device_port = -1;                          // -1: the family's
  int timeout_ms = kReplyTimeoutMs;
};

class ReplyTimer {
 public:
  virtual ~ReplyTimer() = default;
  virtual void Start(int milliseconds) = 0;  // restarts a running timer
  virtual void Stop() = 0;
};

class RequestChannel {
 public:
  RequestChannel(Session& session, ReplyTimer& timer, NetworkOptions options = {});
  ~RequestChannel();

  // Does what the session asked for. A socket that cannot be made or a
  // datagram that cannot be sent sets last_error(); the request then runs
  // into its time-out like an unanswered one.
  void Apply(const Effects& effects);
  // Hands the datagrams waiting on the socket to the session, at most
  // `limit` of them so a flood cannot hold the caller (it is called again
  // while more wait).
  void ReadDatagrams(int limit = 256);
  // The reply timer fired.
  void Expire();

  UdpSocket* socket() const { return socket_.get(); }
  // Empty after a request that went out.
  const std::string& last_error() const { return last_error_; }
  // Called after the socket was replaced or closed, so a watcher can follow.
  std::function<void()> socket_changed;

 private:
  Session& session_;
  ReplyTimer& timer_;
  NetworkOptions options_;
  std::unique_ptr<UdpSocket> socket_;
  std::string last_error_;
};

}  // namespace nodeaddr
