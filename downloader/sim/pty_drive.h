// A drive on the far end of a pseudo-terminal, for tests of the link: the
// simulator's loop (DriveSimulator) on a thread of its own, answering at once
// or when a fault makes an answer late; a hang-up closes the line.
#pragma once

#include <memory>
#include <string>

#include "downloader/event_loop.h"
#include "downloader/sim/drive_line.h"
#include "downloader/sim/drive_model.h"
#include "downloader/sim/drive_simulator.h"

namespace kld58 {

class PtyDrive {
 public:
  explicit PtyDrive(DriveOptions options = {});
  ~PtyDrive();
  PtyDrive(const PtyDrive&) = delete;
  PtyDrive& operator=(const PtyDrive&) = delete;

  // The device the downloader opens ("/dev/pts/N"); empty when no
  // pseudo-terminal could be made.
  const std::string& device() const { return device_; }

  // Stops the drive's thread; the model may be read afterwards.
  void Stop();
  const DriveModel& model() const { return simulator_.model(); }

 private:
  DriveLine line_;
  WakeUp stop_;
  DriveSimulator simulator_;
  std::string device_;
  struct Thread;
  std::unique_ptr<Thread> thread_;
};

}  // namespace kld58
