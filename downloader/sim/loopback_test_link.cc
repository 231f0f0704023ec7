/*
 * Runs one download between the protocol and a modelled drive on a virtual clock. Each protocol
 * event returns actions, which Carry performs at once: sends go to the drive, whose answers wait
 * in a map ordered by arrival time, and reports go into the run's record. The loop in Download
 * then feeds back the next event: an abort first, then a write completion, then an answer due by
 * the next second, and otherwise a clock tick.
 */
#include "downloader/sim/loopback_test_link.h"

namespace kld58 {

void LoopbackTestLink::Carry(const Actions& actions) {
  for (const Action& action : actions) {
    switch (action.kind) {
      case Action::Kind::kSend: {
        run_.writes.push_back(action.bytes);
        // The refused write is already recorded, and the list only grows during a run, so each
        // later send is refused too.
        if (refuse_from_ > 0 && static_cast<int>(run_.writes.size()) >= refuse_from_) {
          Carry(protocol_.OnLinkError());
          return;  // the actions after a refused send are dropped
        }
        for (const DriveReply& reply : drive_.OnBytes(action.bytes.data(), action.bytes.size()))
          arrivals_.emplace(now_ms_ + reply.delay_ms,
                            reply.hang_up ? std::vector<std::uint8_t>{} : reply.bytes);
        ++writes_in_flight_;
        break;
      }
      case Action::Kind::kRequestReply:
      case Action::Kind::kCancelReply:
      case Action::Kind::kPurge:
        // Answers are handed over the moment they arrive, so the protocol
        // holds the whole receive queue and purges it itself.
        break;
      case Action::Kind::kSetReload:
        reload_ = countdown_ = action.value;
        run_.reloads.push_back(action.value);
        break;
      case Action::Kind::kRestartCountdown:
        countdown_ = reload_;
        break;
      case Action::Kind::kWait:
        run_.waits_ms.push_back(action.value);
        // A wait moves the clock without ticking the countdown.
        now_ms_ += action.value;
        break;
      case Action::Kind::kReport:
        if (action.report == ReportKind::kStatus) {
          run_.statuses.push_back(action.value);
          run_.countdown_at_status.push_back(reload_);
          if (EndsDownload(ReportedStatus(action))) finished_ = true;
        } else if (action.report == ReportKind::kProgress) {
          run_.progress.push_back(action.value);
        } else {
          run_.firmware_bytes.push_back(action.value);
        }
        break;
    }
  }
}

LoopbackRun LoopbackTestLink::Download(DownloadFiles files, int adapter_index) {
  run_ = LoopbackRun();
  finished_ = false;
  arrivals_.clear();
  writes_in_flight_ = 0;
  const std::int64_t start_ms = now_ms_;
  Carry(protocol_.Arm(std::move(files), adapter_index));
  Carry(protocol_.StartSync());
  constexpr std::int64_t kGiveUpMs = 3600 * 1000;
  while (!finished_ && now_ms_ - start_ms < kGiveUpMs) {
    if (abort_in_ && protocol_.state() == *abort_in_) {
      Carry(protocol_.OnAbort());
      continue;
    }
    if (writes_in_flight_ > 0) {
      --writes_in_flight_;
      Carry(protocol_.OnWriteCompleted());
      continue;
    }
    // The next whole second, strictly later: 2300 gives 3000, and 3000 gives 4000.
    const std::int64_t next_tick = (now_ms_ / 1000 + 1) * 1000;
    // An answer due exactly at the tick goes first, so it can restart the countdown before it runs
    // out.
    if (!arrivals_.empty() && arrivals_.begin()->first <= next_tick) {
      auto arrival = arrivals_.begin();
      // A wait may have carried the clock past the arrival time, and it must not run backwards.
      now_ms_ = std::max(now_ms_, arrival->first);
      const std::vector<std::uint8_t> bytes = arrival->second;
      arrivals_.erase(arrival);
      if (bytes.empty())
        Carry(protocol_.OnLinkError());  // the line went away
      else
        Carry(protocol_.OnBytesReceived(bytes.data(), bytes.size()));
      continue;
    }
    now_ms_ = next_tick;
    if (countdown_ > 0 && --countdown_ == 0) Carry(protocol_.OnCountdownExpired());
  }
  run_.elapsed_ms = now_ms_ - start_ms;
  return run_;
}

}  // namespace kld58
