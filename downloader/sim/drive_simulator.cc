#include "downloader/sim/drive_simulator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace kld58 {

DriveSimulator::DriveSimulator(DriveLine& line, DriveOptions drive, SimulatorOptions options)
    : line_(line), model_(std::move(drive)), options_(options) {
  if (options_.baud > 0) byte_time_ = std::chrono::nanoseconds(10'000'000'000LL / options_.baud);
}

int DriveSimulator::Run(WakeUp* stop) {
  for (;;) {
    const Clock::time_point now = Clock::now();
    SendDue(now);
    if (line_dropped_) return ExitCode();
    if (options_.once && model_.phase() == ProtocolState::kIdle && model_.started() &&
        due_.empty()) {
      // One download is over for the drive, but the downloader may still be
      // waiting out its countdown: end when it closes the port. A given
      // device does not tell, so there the simulator waits a minute, well
      // beyond every countdown.
      if (line_.close_watch() == kNoHandle && linger_until_ == Clock::time_point{})
        linger_until_ = now + std::chrono::seconds(60);
      if (linger_until_ != Clock::time_point{} && now >= linger_until_) return ExitCode();
    }
    std::optional<Clock::time_point> wake;
    if (!due_.empty()) wake = due_.front().at;
    if (linger_until_ != Clock::time_point{})
      wake = wake ? std::min(*wake, linger_until_) : linger_until_;

    Watch watches[3] = {{line_.handle(), true},
                        {line_.close_watch(), true},
                        {stop ? stop->handle() : kNoHandle, true}};
    std::error_code failure;
    const WaitResult result = WaitForEvents(watches, wake, &failure);
    if (result == WaitResult::kInterrupted) continue;
    if (result == WaitResult::kFailed) {
      std::fprintf(stderr, "kld58-sim: wait failed: %s\n", failure.message().c_str());
      return 2;
    }
    if (watches[2].readable) return ExitCode();
    if (watches[0].ready() && !Receive()) return ExitCode();
    if (watches[1].ready() && line_.LastHandleClosed() && model_.started()) {
      // The downloader closed the port after a download began: that one is
      // over, and the next starts from a freshly powered drive.
      if (options_.once) return ExitCode();
      model_.PowerCycle();
      due_.clear();
      linger_until_ = {};
    }
  }
}

bool DriveSimulator::Receive() {
  std::uint8_t buffer[4096];
  const long got = line_.Read(buffer, sizeof buffer);
  if (got < 0) return false;
  if (got == 0) return true;
  const Clock::time_point now = Clock::now();
  // The bytes were written at once, but on a wire the last of them arrives
  // `got` byte times after the first.
  rx_done_ = std::max(rx_done_, now) + byte_time_ * got;
  const std::string error_before = model_.error();
  for (DriveReply& reply : model_.OnBytes(buffer, static_cast<std::size_t>(got))) {
    Clock::time_point at = std::max(rx_done_ + std::chrono::milliseconds(reply.delay_ms), tx_free_);
    if (!reply.hang_up) at += byte_time_ * static_cast<long>(reply.bytes.size());
    tx_free_ = at;
    due_.push_back({at, std::move(reply)});
  }
  if (error_before.empty() && !model_.error().empty())
    std::fprintf(stderr, "kld58-sim: %s\n", model_.error().c_str());
  return true;
}

void DriveSimulator::SendDue(Clock::time_point now) {
  while (!due_.empty() && due_.front().at <= now) {
    const DriveReply reply = std::move(due_.front().reply);
    due_.pop_front();
    if (reply.hang_up) {
      std::fprintf(stderr, "kld58-sim: dropping the line\n");
      line_.HangUp();
      line_dropped_ = true;
      return;
    }
    line_.Write(reply.bytes);
  }
}

int DriveSimulator::ExitCode() const { return model_.finished() && model_.error().empty() ? 0 : 1; }

}  // namespace kld58
