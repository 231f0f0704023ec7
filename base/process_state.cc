/*
 * Collects a child's output as it arrives and lets other threads wait for it, with one mutex and
 * one condition guarding both texts and the end mark. Begin() sets whether an end is still
 * awaited, Append() adds text and wakes the waiters, and End() releases them. CopyTo() takes
 * whatever has arrived by then, so it belongs after WaitForEnd().
 */
#include "base/process_state.h"

namespace base {

ProcessState::ProcessState(const std::vector<std::string>& argv, const ProcessOptions& options)
    : own_group(options.own_process_group) {
  if (argv.empty()) {
    start_error = "no program given";
  } else {
    program = argv[0];
  }
}

void ProcessOutput::Begin(bool captured) {
  std::lock_guard lock(mutex_);
  ended_ = !captured;
}

void ProcessOutput::Append(OutputStream stream, std::string_view text) {
  std::lock_guard lock(mutex_);
  (stream == OutputStream::kOut ? out_ : err_).append(text);
  changed_.notify_all();
}

void ProcessOutput::End() {
  std::lock_guard lock(mutex_);
  ended_ = true;
  changed_.notify_all();
}

std::string ProcessOutput::out() const {
  std::lock_guard lock(mutex_);
  return out_;
}

std::string ProcessOutput::err() const {
  std::lock_guard lock(mutex_);
  return err_;
}

std::string ProcessOutput::WaitFor(const std::function<bool(const std::string& out)>& done,
                                   std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The predicate runs with the mutex held.
  changed_.wait_for(lock, limit, [&] { return done(out_) || ended_; });
  return out_;
}

void ProcessOutput::WaitForEnd(std::optional<Clock::time_point> deadline,
                               const std::function<void()>& end_rest) {
  std::unique_lock lock(mutex_);
  auto ended = [&] { return ended_; };
  if (!deadline) {
    changed_.wait(lock, ended);
  } else if (!changed_.wait_until(lock, *deadline, ended)) {
    // Append() and End() need this mutex, so holding it would keep the end from being recorded.
    // Afterwards the wait lasts one more second at most, and returns even without an end.
    lock.unlock();
    end_rest();
    lock.lock();
    changed_.wait_for(lock, std::chrono::seconds(1), ended);
  }
}

void ProcessOutput::CopyTo(ProcessResult& result) const {
  std::lock_guard lock(mutex_);
  result.out = out_;
  result.err = err_;
}

}  // namespace base
