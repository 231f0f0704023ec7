// Removing temporary files on Ctrl+C, Ctrl+Break or when the console window
// closes: Windows calls a console control handler in a thread of its own,
// and when the handler declines the event the default handler ends the
// process with STATUS_CONTROL_C_EXIT, as an interrupted program ends there.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "base/remove_on_interrupt.h"

namespace base {

namespace {

// The handler runs while other threads go on, so the registry is a fixed
// table whose slots are claimed and released through atomics, as on POSIX.
enum SlotState : int { kFree, kFilling, kArmed };

struct Slot {
  std::atomic<int> state{kFree};
  wchar_t path[4096];
};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSlots = 16;
Slot g_slots[kSlots];

BOOL WINAPI RemoveFilesAndDecline(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      for (Slot& slot : g_slots) {
        if (slot.state.load() == kArmed) DeleteFileW(slot.path);
      }
      break;
    default:
      break;
  }
  // Not handled: the next handler (in the end the default one) decides, so a
  // program with a handler of its own still gets the event.
  return FALSE;
}

}  // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const std::filesystem::path& file) {
  static std::once_flag installed;
  std::call_once(installed, [] { SetConsoleCtrlHandler(RemoveFilesAndDecline, TRUE); });
  // Absolute, as the current folder may change before an event comes.
  std::error_code ec;
  const std::wstring path = std::filesystem::absolute(file, ec).wstring();
  if (ec || path.size() >= sizeof(Slot::path) / sizeof(wchar_t)) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(g_slots[i].path, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    g_slots[i].state.store(kArmed);
    slot_ = i;
    return;
  }
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
  if (slot_ >= 0) g_slots[slot_].state.store(kFree);
}

}  // namespace base
