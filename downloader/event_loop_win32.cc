// windows.h must come before the multimedia timer's header.
// clang-format off
#include <windows.h>
#include <timeapi.h>
// clang-format on

#include <algorithm>

#include "downloader/event_loop.h"

namespace kld58 {

namespace {

HANDLE AsHandle(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }

bool IsSignalled(HANDLE handle) { return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }

}  // namespace

WakeUp::~WakeUp() {
  if (handle_ != kNoHandle) CloseHandle(AsHandle(handle_));
}

bool WakeUp::Open() {
  if (handle_ != kNoHandle) return true;
  // Manual reset: a wait that sees it signalled leaves it so for Consume.
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!event) return false;
  handle_ = reinterpret_cast<NativeHandle>(event);
  return true;
}

void WakeUp::Signal() { SetEvent(AsHandle(handle_)); }

bool WakeUp::Consume() {
  // A signal between the look and the reset merges into this one; the
  // caller reads what it announced after Consume.
  const bool signalled = IsSignalled(AsHandle(handle_));
  if (signalled) ResetEvent(AsHandle(handle_));
  return signalled;
}

WaitResult WaitForEvents(std::span<Watch> watches, std::optional<EventClock::time_point> deadline,
                         std::error_code* failure) {
  const auto failed = [failure](std::error_code error) {
    if (failure) *failure = error;
    return WaitResult::kFailed;
  };
  constexpr std::size_t kMaxWatches = 8;
  if (watches.size() > kMaxWatches)
    return failed(std::make_error_code(std::errc::invalid_argument));
  HANDLE handles[kMaxWatches];
  DWORD count = 0;
  for (Watch& watch : watches) {
    watch.readable = watch.writable = watch.hung_up = false;
    if (watch.handle != kNoHandle && (watch.read || watch.write)) {
      handles[count++] = AsHandle(watch.handle);
    }
  }
  DWORD timeout = INFINITE;
  if (deadline) {
    // Rounded up: a wait that ends before the deadline would only wait again.
    const auto left = std::max(EventClock::duration::zero(), *deadline - EventClock::now());
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    timeout = static_cast<DWORD>(std::min<long long>(ms, INFINITE - 1));
  }
  if (count == 0) {
    if (!deadline) return failed(std::make_error_code(std::errc::invalid_argument));
    Sleep(timeout);
    return WaitResult::kTimedOut;
  }
  const DWORD result = WaitForMultipleObjects(count, handles, FALSE, timeout);
  if (result == WAIT_TIMEOUT) return WaitResult::kTimedOut;
  if (result == WAIT_FAILED || result >= WAIT_OBJECT_0 + count) {
    return failed(std::error_code(static_cast<int>(GetLastError()), std::system_category()));
  }
  // The wait names the first signalled handle only; every watched handle is
  // an event or the console's input, which a look does not reset.
  for (Watch& watch : watches) {
    if (watch.handle == kNoHandle || !(watch.read || watch.write)) continue;
    if (!IsSignalled(AsHandle(watch.handle))) continue;
    watch.readable = watch.read;
    watch.writable = watch.write;
  }
  return WaitResult::kReady;
}

// The system timer ticks every 15.6 ms unless asked for more; the
// download's 2 ms pauses need 1 ms. The request lasts as long as the process.
void UseFineTimerSlack() {
  static const bool asked = timeBeginPeriod(1) == TIMERR_NOERROR;
  (void)asked;
}

}  // namespace kld58
