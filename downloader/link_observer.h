// What the serial link tells its owner while a download runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "downloader/status.h"

namespace kld58 {

class LinkObserver {
 public:
  virtual ~LinkObserver() = default;
  // `detail` says where and why for file and line errors
  // ("firmware.sre:7: checksum mismatch", "line hung up"); empty otherwise.
  virtual void OnStatus(StatusCode code, const std::string& detail) = 0;
  // The drive has `seconds` to answer from now: the protocol set its
  // countdown (when armed, and before a phase with a time of its own).
  virtual void OnCountdown(int seconds) {}
  virtual void OnProgress(int percent) = 0;
  virtual void OnFirmwareBytes(int count) = 0;
  // The synchronisation byte was taken by the port: the download runs and
  // can be aborted.
  virtual void OnStarted() {}
  // The port refused the synchronisation byte (`error` is the system's
  // reason); a "Serial line error" status follows and ends the download.
  virtual void OnStartRefused(const std::error_code& error) {}
  // Every chunk written (`sent`) or read, for tracing. Called on the worker
  // thread; must not block.
  virtual void OnWire(bool sent, const std::uint8_t* bytes, std::size_t size) {}
};

// Bytes that crossed the line since the link was made.
struct WireCounters {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
};

}  // namespace kld58
