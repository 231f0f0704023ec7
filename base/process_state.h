// The part of the process runner that is the same on every system: what a
// child's state holds whatever starts it, and the capture of its standard
// output and error with the wait for their end. The twins
// (process_runner_posix.cc, process_runner_win32.cc) start, wait for and end
// the child, read the pipes and say when the output ended. Private to the
// runner.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/process_runner.h"

namespace base {

enum class OutputStream { kOut, kErr };

class ProcessOutput {
 public:
  using Clock = std::chrono::steady_clock;

  // The one lock and condition of a running child: a twin guards its input
  // queue with them too, so that one notification wakes whoever waits, for
  // output or for input.
  std::mutex& mutex() { return mutex_; }
  std::condition_variable& changed() { return changed_; }

  // Before the readers start: with nothing captured the output has ended.
  void Begin(bool captured);
  // What a reader got, for the waiters to see.
  void Append(OutputStream stream, std::string_view text);
  // No more output will come (every pipe read to its end, or reading stopped).
  void End();

  std::string out() const;
  std::string err() const;

  // Waits until `done` holds for the output captured so far, the output
  // ended, or `limit` passed; returns the output captured by then.
  std::string WaitFor(const std::function<bool(const std::string& out)>& done,
                      std::chrono::milliseconds limit);

  // After the child's exit: the output ends when its last writer ends, and a
  // program the child left behind may still hold it. Without a deadline this
  // waits for that; at the deadline `end_rest` ends what is left (called
  // without the lock), and the readers get a second more to finish.
  void WaitForEnd(std::optional<Clock::time_point> deadline, const std::function<void()>& end_rest);

  // The captured output into the result.
  void CopyTo(ProcessResult& result) const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string out_, err_;
  bool ended_ = true;
};

// Each twin's Process::State builds on this with the handles of its system.
struct ProcessState {
  ProcessState(const std::vector<std::string>& argv, const ProcessOptions& options);

  std::string program;      // argv[0]
  std::string start_error;  // why it did not start; set here for an empty argv
  bool own_group = true;
  ProcessOutput output;
};

}  // namespace base
