// The files RemoveOnInterrupt guards, kept where the code that removes them
// on an interrupt may read them: a POSIX signal handler may only read memory
// that is always there and call async-signal-safe functions, and a Windows
// console control handler runs while the other threads go on. So the
// registry is a fixed table whose slots are claimed and released through
// atomics. Used by remove_on_interrupt_posix.cc and _win32.cc only.
#pragma once

#include <atomic>
#include <cstring>
#include <string_view>

namespace base {

// `Char`: the character type of the system's paths.
template <typename Char>
class InterruptRegistry {
 public:
  // The slot that now holds `path`; -1 when the path is too long for a slot
  // or every slot is taken (the file is then not removed on an interrupt).
  int Claim(std::basic_string_view<Char> path) {
    if (path.size() >= kPathSize) return -1;
    for (int i = 0; i < kSlots; ++i) {
      int expected = kFree;
      if (!slots_[i].state.compare_exchange_strong(expected, kFilling)) continue;
      std::memcpy(slots_[i].path, path.data(), path.size() * sizeof(Char));
      slots_[i].path[path.size()] = Char{};
      slots_[i].state.store(kArmed);
      return i;
    }
    return -1;
  }

  void Release(int slot) {
    if (slot >= 0) slots_[slot].state.store(kFree);
  }

  // Calls `remove` with each guarded path (null-terminated).
  template <typename Remove>
  void RemoveAll(Remove remove) {
    for (Slot& slot : slots_) {
      if (slot.state.load() == kArmed) remove(slot.path);
    }
  }

 private:
  enum SlotState : int { kFree, kFilling, kArmed };
  static constexpr std::size_t kPathSize = 4096;
  static constexpr int kSlots = 16;
  struct Slot {
    std::atomic<int> state{kFree};
    Char path[kPathSize];
  };
  static_assert(std::atomic<int>::is_always_lock_free);
  Slot slots_[kSlots];
};

}  // namespace base
