#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "base/remove_on_interrupt.h"

namespace base {

namespace {

// The signal handler may only read memory that is always there and call
// async-signal-safe functions (unlink, sigaction, raise), so the registry is
// a fixed table whose slots are claimed and released through atomics.
enum SlotState : int { kFree, kFilling, kArmed };

struct Slot {
  std::atomic<int> state{kFree};
  char path[4096];
};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSlots = 16;
Slot g_slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM};

extern "C" void RemoveFilesAndDie(int signal) {
  for (Slot& slot : g_slots) {
    if (slot.state.load() == kArmed) ::unlink(slot.path);
  }
  // Die of the same signal, so that whoever waits for us sees how we ended.
  // The signal stays blocked until the handler returns and is then taken
  // with its default action.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

void InstallHandlers() {
  for (int signal : kSignals) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0) continue;
    // Ignored (nohup, a background job) or handled by the program: not ours.
    if ((previous.sa_flags & SA_SIGINFO) || previous.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveFilesAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const std::filesystem::path& file) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  // Absolute, as the current folder may change before a signal comes (the
  // catalog changes it while it preprocesses a template).
  std::error_code ec;
  const std::string path = std::filesystem::absolute(file, ec).string();
  if (ec || path.size() >= sizeof(Slot::path)) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
    g_slots[i].state.store(kArmed);
    slot_ = i;
    return;
  }
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
  if (slot_ >= 0) g_slots[slot_].state.store(kFree);
}

}  // namespace base
