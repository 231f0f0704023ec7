#include "base/ui/gui_bridge.h"

#include <QMetaObject>
#include <QThread>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace base {

// Shared with every queued call, so a call that is still queued when the
// bridge goes away finds it closed instead of touching freed memory.
struct GuiBridge::State {
  std::mutex mutex;
  std::condition_variable ran;
  std::uint64_t posted = 0;
  std::uint64_t finished = 0;  // calls run or dropped, in order of posting
  bool closed = false;
};

GuiBridge::GuiBridge(QObject* receiver) : receiver_(receiver), state_(std::make_shared<State>()) {}

GuiBridge::~GuiBridge() { Close(); }

void GuiBridge::Close() {
  std::lock_guard lock(state_->mutex);
  state_->closed = true;
  state_->ran.notify_all();
}

std::uint64_t GuiBridge::Queue(std::function<void()> call) {
  std::shared_ptr<State> state = state_;
  // Posting under the lock keeps tickets in the order the calls will run.
  std::lock_guard lock(state->mutex);
  if (state->closed) return 0;
  const std::uint64_t ticket = ++state->posted;
  QMetaObject::invokeMethod(
      receiver_,
      [state, call = std::move(call)] {
        {
          std::lock_guard lock(state->mutex);
          if (state->closed) return;
        }
        call();
        std::lock_guard lock(state->mutex);
        ++state->finished;
        state->ran.notify_all();
      },
      Qt::QueuedConnection);
  return ticket;
}

void GuiBridge::Post(std::function<void()> call) { Queue(std::move(call)); }

void GuiBridge::PostAndWait(std::function<void()> call) {
  if (QThread::currentThread() == receiver_->thread()) {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->closed) return;
    }
    call();
    return;
  }
  const std::uint64_t ticket = Queue(std::move(call));
  if (ticket == 0) return;
  std::unique_lock lock(state_->mutex);
  state_->ran.wait(lock, [&] { return state_->finished >= ticket || state_->closed; });
}

}  // namespace base
