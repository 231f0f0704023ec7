// The simulated drive's loop, for the program kld58-sim and for the tests:
// reads what the downloader sends, lets DriveModel answer, and writes the
// answers back when they are due. With a baud rate every byte takes its wire
// time (10 bits) in both directions, so a download through it lasts as long
// as over a real line at that rate; without one, answers go out at once (or
// after the delay a fault gives them).
//
// The downloader may close and reopen the line: when the line follows its
// closes, a close after a download began is taken as the user
// power-cycling the drive.
#pragma once

#include <chrono>
#include <deque>

#include "downloader/event_loop.h"
#include "downloader/sim/drive_line.h"
#include "downloader/sim/drive_model.h"

namespace kld58 {

struct SimulatorOptions {
  int baud = 0;       // 0: no wire time
  bool once = false;  // end after one download
};

class DriveSimulator {
 public:
  DriveSimulator(DriveLine& line, DriveOptions drive, SimulatorOptions options);

  // Runs until `stop` (when given) is signalled, the line is dropped, a
  // given device closes, or with `once` after one download (the verify
  // answer given and the port closed, or the line dropped). Returns 0 when
  // the last download finished with every check passed, 1 when it did not,
  // 2 when the wait failed.
  int Run(WakeUp* stop = nullptr);

  const DriveModel& model() const { return model_; }

 private:
  using Clock = EventClock;
  struct Due {
    Clock::time_point at;
    DriveReply reply;
  };

  // False when the line is gone.
  bool Receive();
  void SendDue(Clock::time_point now);
  int ExitCode() const;

  DriveLine& line_;
  DriveModel model_;
  SimulatorOptions options_;
  Clock::duration byte_time_ = Clock::duration::zero();
  Clock::time_point rx_done_{};
  Clock::time_point tx_free_{};
  Clock::time_point linger_until_{};
  std::deque<Due> due_;
  bool line_dropped_ = false;
};

}  // namespace kld58
