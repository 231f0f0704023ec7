#include "downloader/pty_drive.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <thread>

namespace kld58 {

struct PtyDrive::Thread {
  std::thread thread;
};

PtyDrive::PtyDrive(DriveOptions options) : model_(std::move(options)) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
  const char* name = ::ptsname(master_);
  if (name == nullptr) return;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  if (slave_ >= 0 && ::tcgetattr(slave_, &raw) == 0) {
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
  }
  stop_ = ::eventfd(0, EFD_CLOEXEC);
  if (slave_ < 0 || stop_ < 0) return;
  device_ = name;
  thread_ = std::make_unique<Thread>();
  thread_->thread = std::thread([this] { Run(); });
}

PtyDrive::~PtyDrive() {
  Stop();
  for (int fd : {master_, slave_, stop_})
    if (fd >= 0) ::close(fd);
}

void PtyDrive::Stop() {
  if (!thread_) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(stop_, &one, sizeof one);
  thread_->thread.join();
  thread_.reset();
}

void PtyDrive::Run() {
  using Clock = std::chrono::steady_clock;
  struct Due {
    Clock::time_point at;
    DriveReply reply;
  };
  std::deque<Due> pending;
  bool open = true;
  for (;;) {
    int timeout = -1;
    if (!pending.empty()) {
      const auto left = pending.front().at - Clock::now();
      timeout = static_cast<int>(
          std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    pollfd fds[2] = {{stop_, POLLIN, 0}, {open ? master_ : -1, POLLIN, 0}};
    if (::poll(fds, 2, timeout) < 0) continue;
    if (fds[0].revents & POLLIN) return;
    if (fds[1].revents & POLLIN) {
      std::uint8_t buffer[512];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got > 0) {
        for (DriveReply& reply : model_.OnBytes(buffer, static_cast<std::size_t>(got))) {
          const auto at = Clock::now() + std::chrono::milliseconds(reply.delay_ms);
          pending.push_back({at, std::move(reply)});
        }
      }
    }
    while (open && !pending.empty() && pending.front().at <= Clock::now()) {
      const DriveReply reply = std::move(pending.front().reply);
      pending.pop_front();
      if (reply.hang_up) {
        // The drive vanished: the downloader's side of the line hangs up.
        ::close(master_);
        master_ = -1;
        open = false;
        pending.clear();
        break;
      }
      if (!reply.bytes.empty()) [[maybe_unused]]
        ssize_t ignored = ::write(master_, reply.bytes.data(), reply.bytes.size());
    }
  }
}

}  // namespace kld58
