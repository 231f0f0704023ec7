// Waiting for several things at once without busy waiting: handles that
// become readable or writable, wake-ups signalled by other threads, and a
// deadline. The serial link's worker and the drive simulator both run their
// loops on it; only event_loop_posix.cc and event_loop_win32.cc know how the
// system waits.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <system_error>

namespace kld58 {

using EventClock = std::chrono::steady_clock;

// What the system waits on: a file descriptor on POSIX, a handle that is
// signalled (an event, the console's input) on Windows.
using NativeHandle = std::intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

// A wake-up that any thread may signal and the waiting thread watches.
class WakeUp {
 public:
  WakeUp() = default;
  ~WakeUp();
  WakeUp(const WakeUp&) = delete;
  WakeUp& operator=(const WakeUp&) = delete;

  // False when the system cannot make one (then nothing is open).
  bool Open();
  // Safe from any thread; signals that come before the next Consume merge.
  void Signal();
  // True when it was signalled since the last Consume.
  bool Consume();
  // To watch for reading; kNoHandle until opened.
  NativeHandle handle() const { return handle_; }

 private:
  NativeHandle handle_ = kNoHandle;
};

// One handle to wait on and, after the wait, what it is ready for.
struct Watch {
  NativeHandle handle = kNoHandle;  // kNoHandle: not watched this time
  bool read = false;
  bool write = false;

  bool readable = false;
  bool writable = false;
  bool hung_up = false;  // the other end went away, or the handle failed
  bool ready() const { return readable || writable || hung_up; }
};

enum class WaitResult { kReady, kTimedOut, kInterrupted, kFailed };

// Waits until one of `watches` (at most eight) is ready or `deadline` has passed (without
// one, for as long as it takes). Failed sets `failure` (when given) to the
// system's reason; Interrupted means a signal cut the wait short and the
// caller waits again.
WaitResult WaitForEvents(std::span<Watch> watches, std::optional<EventClock::time_point> deadline,
                         std::error_code* failure = nullptr);

// Lets this thread's waits end within a few microseconds of their deadline.
// The download's pauses are 2 ms and the simulator times answers in tenths
// of a millisecond; the usual timer slack of 50 us per wait would add up.
void UseFineTimerSlack();

}  // namespace kld58
