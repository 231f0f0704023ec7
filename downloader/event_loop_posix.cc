/*
 * Implements the wake-up and the wait on Linux with an eventfd and ppoll. A thread blocks in
 * WaitForEvents with the wake-up's handle among its watches; another thread's Signal makes that
 * handle readable, and Consume clears it again. Open must succeed before the handle is of use.
 */
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "downloader/event_loop.h"

namespace kld58 {

WakeUp::~WakeUp() {
  if (handle_ >= 0) ::close(handle_);
}

bool WakeUp::Open() {
  if (handle_ >= 0) return true;
  // Non-blocking, so Consume returns false at a zero counter instead of stalling the loop.
  handle_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return handle_ >= 0;
}

void WakeUp::Signal() {
  const std::uint64_t one = 1;
  // A full counter still wakes the reader, so a failed write loses nothing.
  [[maybe_unused]] ssize_t ignored = ::write(handle_, &one, sizeof one);
}

bool WakeUp::Consume() {
  std::uint64_t count = 0;
  // One read fetches the whole counter and zeroes it, so two signals give a single true.
  return ::read(handle_, &count, sizeof count) == sizeof count && count > 0;
}

WaitResult WaitForEvents(std::span<Watch> watches, std::optional<EventClock::time_point> deadline,
                         std::error_code* failure) {
  const auto failed = [failure](int error) {
    if (failure) *failure = std::error_code(error, std::system_category());
    return WaitResult::kFailed;
  };
  constexpr std::size_t kMaxWatches = 8;  // a fixed array: no allocation per wait
  if (watches.size() > kMaxWatches) return failed(EINVAL);
  pollfd fds[kMaxWatches] = {};
  for (std::size_t i = 0; i < watches.size(); ++i) {
    Watch& watch = watches[i];
    watch.readable = watch.writable = watch.hung_up = false;
    fds[i].fd = watch.handle;  // a negative one is skipped by ppoll
    // Hang-ups and errors are reported even when neither direction is requested.
    fds[i].events = static_cast<short>((watch.read ? POLLIN : 0) | (watch.write ? POLLOUT : 0));
  }
  timespec timeout{};
  if (deadline) {
    // A past deadline becomes a zero timeout, which polls once; ppoll rejects negative times. 1.5
    // s splits into 1 s and 500000000 ns.
    const auto left = std::max(EventClock::duration::zero(), *deadline - EventClock::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  }
  const int ready = ::ppoll(fds, watches.size(), deadline ? &timeout : nullptr, nullptr);
  if (ready < 0) return errno == EINTR ? WaitResult::kInterrupted : failed(errno);
  for (std::size_t i = 0; i < watches.size(); ++i) {
    watches[i].readable = (fds[i].revents & POLLIN) != 0;
    watches[i].writable = (fds[i].revents & POLLOUT) != 0;
    watches[i].hung_up = (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  }
  return ready == 0 ? WaitResult::kTimedOut : WaitResult::kReady;
}

// The slack is in nanoseconds and belongs to the calling thread, so each waiting thread sets its
// own.
void UseFineTimerSlack() { ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }

}  // namespace kld58
