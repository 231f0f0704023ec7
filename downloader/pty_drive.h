// A drive on the far end of a pseudo-terminal, for tests of the link: a
// thread reads what the downloader sends, lets DriveModel answer and writes
// the answers back (late ones when they are due; a hang-up closes the line).
#pragma once

#include <memory>
#include <string>

#include "downloader/drive_model.h"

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
  const DriveModel& model() const { return model_; }

 private:
  void Run();

  DriveModel model_;
  std::string device_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the master does not see a hang-up before the downloader opens
  int stop_ = -1;
  struct Thread;
  std::unique_ptr<Thread> thread_;
};

}  // namespace kld58
