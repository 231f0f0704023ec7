/*
 * Keeps one record of the running phase and turns it into text. OnStatus closes that phase, hands
 * back its closing line and opens the next one, while Current only reads the record and can be
 * called at any rate. Sizes and countdown are copied when a phase opens, so a value set later
 * applies to the next phase and not to the running one.
 */
#include "downloader/progress_line.h"

#include <algorithm>
#include <cmath>

#include "downloader/status.h"
#include "downloader/transfer_time.h"

namespace kld58 {

namespace {

// Below this a rate is mostly the start-up of the phase, not the line.
constexpr double kSecondsBeforeRate = 1.0;

}  // namespace

void ProgressLine::Begin(double now) { StartWaiting(kSynchronizingText, countdown_, now); }

void ProgressLine::StartSending(const char* text, std::uint64_t total, double now) {
  phase_ = {text, true, total, 0, now, 0};
}

void ProgressLine::StartWaiting(const char* text, int answer_within, double now) {
  phase_ = {text, false, 0, answer_within, now, 0};
}

std::string ProgressLine::Figures(std::uint64_t sent) const {
  const int percent =
      phase_.total == 0 ? 100
                        : static_cast<int>(std::min<std::uint64_t>(100, sent * 100 / phase_.total));
  return "  " + std::to_string(sent) + "/" + std::to_string(phase_.total) + " bytes  " +
         std::to_string(percent) + " %";
}

std::string ProgressLine::OnStatus(StatusCode code, double now) {
  const char* text = StatusText(code);
  if (text == nullptr && !EndsDownload(code)) return "";
  std::string ended;
  if (!phase_.text.empty()) {
    const double took = now - phase_.start;
    // kStatusDone ends the download too, but as a success, so the phase before it still counts as
    // complete.
    const bool went_on = !EndsDownload(code) || code == kStatusDone;
    ended = phase_.text;
    if (phase_.sends) {
      // The protocol moves on only after the phase's last record went out.
      ended += Figures(went_on ? phase_.total : phase_.sent);
      if (went_on && took > 0 && phase_.total > 0)
        ended += "  " + std::to_string(std::llround(phase_.total / took)) + " B/s";
    }
    if (went_on && took >= 1) ended += "  took " + FormatDuration(took);
    // Cleared before the early return below, so that a second final report finds no text and
    // returns "".
    phase_ = {};
  }
  if (EndsDownload(code)) return ended;
  switch (code) {
    case kStatusBoot:
      StartSending(text, sizes_.boot, now);
      break;
    case kStatusLoader:
      StartSending(text, sizes_.loader, now);
      break;
    case kStatusApplication:
      StartSending(text, sizes_.application, now);
      break;
    default:  // a phase that waits for the drive's answer
      StartWaiting(text, countdown_, now);
      break;
  }
  return ended;
}

std::string ProgressLine::Current(double now) const {
  if (phase_.text.empty()) return "";
  const double elapsed = std::max(0.0, now - phase_.start);
  std::string line = phase_.text;
  if (!phase_.sends) {
    // Rounded up: with 6 seconds to answer and 0.5 gone, 5.5 shows as 6. Past the deadline it
    // stays at 0.
    const double left = std::max(0.0, std::ceil(phase_.answer_within - elapsed));
    return line + "  waiting for the drive, " + FormatDuration(left) + " left";
  }
  line += Figures(phase_.sent);
  if (elapsed >= kSecondsBeforeRate && phase_.sent > 0 && phase_.total > 0) {
    const double rate = phase_.sent / elapsed;
    // The min keeps the unsigned subtraction from wrapping when more bytes went out than the total
    // announced.
    const std::uint64_t to_send = phase_.total - std::min(phase_.total, phase_.sent);
    line += "  " + std::to_string(std::llround(rate)) + " B/s  " +
            FormatDuration(std::ceil(to_send / rate)) + " left";
  }
  return line;
}

}  // namespace kld58
