// What kld58-download shows on a terminal while a download runs: one line
// that rewrites itself with the phase's status text and how far the phase
// got, and the line each phase leaves standing when it ends. A phase that
// sends a file shows bytes sent of its total (record framing included, so
// the rate compares with the line's), the rate and the time left; a phase
// that waits for the drive counts down the time the drive has to answer.
// No terminal and no clock here: times are seconds from any fixed start,
// passed in.
#pragma once

#include <cstdint>
#include <string>

#include "downloader/protocol.h"
#include "downloader/status.h"

namespace kld58 {

class ProgressLine {
 public:
  explicit ProgressLine(const TransferSizes& sizes = {}) : sizes_(sizes) {}

  void SetSizes(const TransferSizes& sizes) { sizes_ = sizes; }
  // The protocol set the drive's countdown to `seconds` (arming, or a phase
  // with a time of its own): the next phase that waits for the drive counts
  // it down.
  void OnCountdown(int seconds) { countdown_ = seconds; }
  // The user confirmed the power prompt: the wait for the drive's first
  // answer begins.
  void Begin(double now);
  // A status report. Returns the line the phase it ends leaves standing (""
  // when no phase ran): a sending phase that ended by going on shows its
  // total at 100 %; one cut short by a failure shows how far it got. A new
  // phase begins unless `code` ends the download.
  std::string OnStatus(StatusCode code, double now);
  // `count` more bytes went out on the line.
  void OnSent(std::uint64_t count) { phase_.sent += count; }
  // The line to show now; "" when no phase runs.
  std::string Current(double now) const;

 private:
  struct Phase {
    std::string text;         // the status text; empty when none runs
    bool sends = false;       // sends a file, else waits for the drive
    std::uint64_t total = 0;  // bytes a sending phase sends
    int answer_within = 0;    // seconds the drive has to answer a wait
    double start = 0;
    std::uint64_t sent = 0;
  };

  void StartSending(const char* text, std::uint64_t total, double now);
  void StartWaiting(const char* text, int answer_within, double now);
  std::string Figures(std::uint64_t sent) const;

  TransferSizes sizes_;
  int countdown_ = 0;  // seconds, as the protocol last set them
  Phase phase_;
};

}  // namespace kld58
