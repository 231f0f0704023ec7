// The serial link: one worker thread that carries the download protocol over
// an open port. It waits with poll() on the port, on an abort request, on a
// command queue and on its deadlines (countdown, pacing pauses, write
// time-out); it never busy-waits. Every protocol step runs on the worker.
//
// Reports reach the observer synchronously on the worker thread, in the order
// the protocol gives them. When a status below zero arrives the link has
// already closed the port and dropped the files, so the observer may start a
// new download at once (a user interface hands the report to its own thread
// with a blocking call and may call Arm from there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "downloader/protocol.h"
#include "downloader/serial_port.h"

namespace kld58 {

class LinkObserver {
 public:
  virtual ~LinkObserver() = default;
  // `detail` says where and why for file and line errors
  // ("firmware.sre:7: checksum mismatch", "line hung up"); empty otherwise.
  virtual void OnStatus(int code, const std::string& detail) = 0;
  virtual void OnProgress(int percent) = 0;
  virtual void OnFirmwareBytes(int count) = 0;
  // The synchronisation byte was taken by the port: the download runs and
  // can be aborted.
  virtual void OnStarted() {}
  // The port refused the synchronisation byte (`error` is errno); a
  // "Serial line error" status follows and ends the download.
  virtual void OnStartRefused(int error) {}
  // Every chunk written (`sent`) or read, for tracing. Called on the worker
  // thread; must not block.
  virtual void OnWire(bool sent, const std::uint8_t* bytes, std::size_t size) {}
};

// Bytes that crossed the line since the link was made.
struct WireCounters {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
};

class SerialLink {
 public:
  explicit SerialLink(LinkObserver& observer);
  // Stops the worker; a download still running ends without a report.
  ~SerialLink();
  SerialLink(const SerialLink&) = delete;
  SerialLink& operator=(const SerialLink&) = delete;

  // Creates the events and the worker thread, once; later calls return true
  // at once. On failure fills `caption` and `message` ("Event create Error",
  // "Error creating event") and may be tried again.
  bool StartWorker(std::string* caption, std::string* message);

  // Hands an open port and the files to the worker and arms the protocol; the
  // countdown runs from here. `baud_rate` paces the check for bytes still on
  // their way out.
  void Arm(SerialPort&& port, DownloadFiles files, int adapter_index, int baud_rate);
  // The user confirmed the power prompt: send the synchronisation byte.
  void Start();
  // The user declined the prompt: close the port and disarm, no report.
  void Cancel();
  // Asks a running download to stop; it reports "Aborted by user". May be
  // called from any thread.
  void RequestAbort();

  // True from Arm until the download ended (or was cancelled).
  bool active() const;
  WireCounters counters() const;

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
  LinkObserver& observer_;
};

}  // namespace kld58
