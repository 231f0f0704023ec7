// A link for tests: connects DownloadProtocol to a DriveModel in memory and
// plays the serial link's part on a virtual clock (write completions at once,
// answers after their delay, a countdown ticking every virtual second), so a
// whole download with its time-outs runs in microseconds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "downloader/protocol.h"
#include "downloader/sim/drive_model.h"

namespace kld58 {

struct LoopbackRun {
  std::vector<int> statuses;                      // every status reported, in order
  std::vector<int> progress;                      // every progress percentage
  std::vector<int> firmware_bytes;                // every kind-2 report
  std::vector<std::vector<std::uint8_t>> writes;  // every Send, in order
  std::vector<int> waits_ms;                      // every Wait
  std::vector<int> reloads;                       // every SetReload, in seconds
  std::vector<int> countdown_at_status;           // the reload in effect at each status
  std::int64_t elapsed_ms = 0;                    // virtual time the download took
  int final_status() const { return statuses.empty() ? 1 : statuses.back(); }
};

class LoopbackTestLink {
 public:
  LoopbackTestLink(DownloadProtocol& protocol, DriveModel& drive)
      : protocol_(protocol), drive_(drive) {}

  // The user aborts once the protocol reaches `state`.
  void AbortIn(ProtocolState state) { abort_in_ = state; }
  // Sends fail from the `nth` write on (1 = the synchronisation byte).
  void RefuseWritesFrom(int nth) { refuse_from_ = nth; }

  // Arms, starts and runs the download until its final status (or an hour of
  // virtual time, which fails the test that waits for a status).
  LoopbackRun Download(DownloadFiles files, int adapter_index);

 private:
  void Carry(const Actions& actions);

  DownloadProtocol& protocol_;
  DriveModel& drive_;
  std::optional<ProtocolState> abort_in_;
  int refuse_from_ = 0;

  LoopbackRun run_;
  std::int64_t now_ms_ = 0;
  int reload_ = 0;
  int countdown_ = 0;
  int writes_in_flight_ = 0;
  bool finished_ = false;
  // Answers on their way, by arrival time; an empty vector is a hang-up.
  std::multimap<std::int64_t, std::vector<std::uint8_t>> arrivals_;
};

}  // namespace kld58
