// Carries out the download protocol's actions on an open serial port: writes
// one Send at a time and tells the protocol when its bytes have left the
// driver, feeds it what the port reads, keeps the countdown and the pacing
// pauses, and hands the reports to the observer. It never waits itself: the
// owner's event loop watches the port as PortWatch() says, wakes it by
// NextDeadline(), and calls OnWoken() after every wait.
//
// Everything here runs on the thread of that loop; active() and counters()
// may be read from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "downloader/event_loop.h"
#include "downloader/link_observer.h"
#include "downloader/protocol.h"
#include "downloader/serial_port.h"

namespace kld58 {

class ActionExecutor {
 public:
  explicit ActionExecutor(LinkObserver& observer) : observer_(observer) {}
  ActionExecutor(const ActionExecutor&) = delete;
  ActionExecutor& operator=(const ActionExecutor&) = delete;

  // Takes the port over and arms the protocol (whatever an earlier download
  // left is closed first). `baud_rate` paces the check for bytes still on
  // their way out.
  void Arm(SerialPort&& port, DownloadFiles files, int adapter_index, int baud_rate);
  // The user confirmed the power prompt: the synchronisation byte goes out.
  void Start();
  // The user declined the prompt: close the port and disarm, no report.
  void Cancel();
  // The user asked to stop: "Aborted by user".
  void Abort();
  // The loop's wait itself failed: a running download ends with a serial
  // line error.
  void WaitFailed();
  // The loop ends: close what is open, without a report.
  void Shutdown();

  // What to watch on the port now: nothing during a pause (only an abort may
  // cut in, so the steps keep their order), else reading while a download is
  // armed, and writing while a write waits for room in the driver.
  Watch PortWatch() const;
  // When the loop must wake at the latest; none when only events matter.
  std::optional<EventClock::time_point> NextDeadline() const;
  // After every wait: `port` is the watch PortWatch gave, as the wait left
  // it. Ends pauses, reads and writes, and runs the countdown.
  void OnWoken(const Watch& port);

  // From Arm until the download ended (or was cancelled). Set by the thread
  // that arms, so that a caller sees it at once.
  std::atomic<bool> active{false};
  WireCounters counters() const { return {sent_, received_}; }

 private:
  void HandlePort(const Watch& port);
  void CheckWrite();
  void RunActions(Actions actions);
  void ContinueActions();
  void Execute(const Action& action);
  void Report(const Action& action);
  void StartWrite(const std::vector<std::uint8_t>& bytes);
  void WriteMore();
  void LinkFailed(const std::string& why);
  void EndLink();
  void CloseLine();

  LinkObserver& observer_;
  std::atomic<std::uint64_t> sent_{0};
  std::atomic<std::uint64_t> received_{0};

  DownloadProtocol protocol_;
  SerialPort port_;
  bool port_usable_ = false;
  bool starting_ = false;  // the next Send is the synchronisation byte
  int baud_rate_ = 9600;
  std::deque<Action> queue_;
  std::optional<EventClock::time_point> pause_until_;
  std::vector<std::uint8_t> out_;
  std::size_t out_sent_ = 0;
  bool write_pending_ = false;
  EventClock::time_point write_deadline_;
  std::optional<EventClock::time_point> drain_check_;
  int reload_seconds_ = kArmedCountdown;
  std::optional<EventClock::time_point> countdown_end_;
  std::string line_error_;  // why the line failed, for the status report
};

}  // namespace kld58
