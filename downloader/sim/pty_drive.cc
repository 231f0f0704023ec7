#include "downloader/sim/pty_drive.h"

#include <thread>

namespace kld58 {

struct PtyDrive::Thread {
  std::thread thread;
};

// Closes are not followed: a test reads the model after the downloader has
// closed the port, so the drive must not be power-cycled by it.
PtyDrive::PtyDrive(DriveOptions options) : simulator_(line_, std::move(options), {}) {
  if (!line_.OpenPseudoTerminal(0, false).ok || !stop_.Open()) return;
  device_ = line_.path();
  thread_ = std::make_unique<Thread>();
  thread_->thread = std::thread([this] { simulator_.Run(&stop_); });
}

PtyDrive::~PtyDrive() { Stop(); }

void PtyDrive::Stop() {
  if (!thread_) return;
  stop_.Signal();
  thread_->thread.join();
  thread_.reset();
}

}  // namespace kld58
